#ifndef BROWSER_BROWSER_WINDOW_H_
#define BROWSER_BROWSER_WINDOW_H_

#include <cstddef>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_request_context.h"
#include "shared/browser/client_handler.h"

namespace client {

// Owns one browser inside a root window and is the delegate of its client handler. Main
// thread.
class BrowserWindow : public ClientHandler::Delegate {
 public:
  // What a browser window tells its root window; main thread.
  class Delegate {
   public:
    virtual void OnBrowserCreated(CefRefPtr<CefBrowser> browser) = 0;
    // The browser started closing.
    virtual void OnBrowserWindowClosing() {}
    // The browser has closed; the delegate may delete the browser window in this call.
    virtual void OnBrowserWindowDestroyed() = 0;
    virtual void OnSetAddress(const std::string& url) = 0;
    virtual void OnSetTitle(const std::string& title) = 0;
    virtual void OnSetFullscreen(bool fullscreen) = 0;
    virtual void OnAutoResize(const CefSize& new_size) = 0;
    virtual void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) = 0;
    virtual void OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  // Detaches and releases the client handler, then releases the browser.
  ~BrowserWindow() override;

  // Starts creating the browser in `parent_handle` at `rect`; it arrives in OnBrowserCreated.
  virtual void CreateBrowser(CefWindowHandle parent_handle,
                             const CefRect& rect,
                             const CefBrowserSettings& settings,
                             CefRefPtr<CefDictionaryValue> extra_info,
                             CefRefPtr<CefRequestContext> request_context) = 0;
  // For a popup browser; no caller in this program.
  virtual void GetPopupConfig(CefWindowHandle temp_handle,
                              CefWindowInfo& window_info,
                              CefRefPtr<CefClient>& client,
                              CefBrowserSettings& settings) = 0;
  virtual void ShowPopup(CefWindowHandle parent_handle,
                         int x,
                         int y,
                         size_t width,
                         size_t height) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetBounds(int x, int y, size_t width, size_t height) = 0;
  virtual void SetFocus(bool focus) = 0;
  // The base keeps 1.0.
  virtual void SetDeviceScaleFactor(float device_scale_factor) {}
  virtual float GetDeviceScaleFactor() const { return 1.0f; }
  // The browser's view; null without a browser.
  virtual CefWindowHandle GetWindowHandle() const = 0;

  // Null before the browser is created and after it has closed.
  CefRefPtr<CefBrowser> GetBrowser() const { return browser_; }
  // True once the browser started closing.
  bool IsClosing() const { return is_closing_; }

 protected:
  explicit BrowserWindow(Delegate* delegate) : delegate_(delegate) {}

  // ClientHandler::Delegate methods:
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBrowserClosing(CefRefPtr<CefBrowser> browser) override;
  void OnBrowserClosed(CefRefPtr<CefBrowser> browser) override;
  void OnSetAddress(const std::string& url) override;
  void OnSetTitle(const std::string& title) override;
  void OnSetFullscreen(bool fullscreen) override;
  void OnAutoResize(const CefSize& new_size) override;
  void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) override;
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override;

  Delegate* const delegate_;
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<ClientHandler> client_handler_;
  bool is_closing_ = false;
};

}  // namespace client

#endif  // BROWSER_BROWSER_WINDOW_H_
