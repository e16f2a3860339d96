#ifndef BROWSER_BROWSER_WINDOW_STD_MAC_H_
#define BROWSER_BROWSER_WINDOW_STD_MAC_H_

#include <string>

#include "browser/browser_window.h"

namespace client {

// The windowed browser of a native window: the browser's view is a child of the window's
// content view and follows it. Main thread.
class BrowserWindowStdMac : public BrowserWindow {
 public:
  // Makes the client handler; the browser starts on the handler's start URL.
  BrowserWindowStdMac(Delegate* delegate, bool with_controls, const std::string& startup_url);

  // BrowserWindow methods:
  void CreateBrowser(CefWindowHandle parent_handle,
                     const CefRect& rect,
                     const CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue> extra_info,
                     CefRefPtr<CefRequestContext> request_context) override;
  void GetPopupConfig(CefWindowHandle temp_handle,
                      CefWindowInfo& window_info,
                      CefRefPtr<CefClient>& client,
                      CefBrowserSettings& settings) override;
  void ShowPopup(CefWindowHandle parent_handle,
                 int x,
                 int y,
                 size_t width,
                 size_t height) override;
  void Show() override {}
  void Hide() override {}
  void SetBounds(int x, int y, size_t width, size_t height) override {}
  void SetFocus(bool focus) override {}
  CefWindowHandle GetWindowHandle() const override;
};

}  // namespace client

#endif  // BROWSER_BROWSER_WINDOW_STD_MAC_H_
