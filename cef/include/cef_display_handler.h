#ifndef CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
#define CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

// What a browser shows about its page. Main thread.
class CefDisplayHandler : public virtual CefBaseRefCounted {
 public:
  // `frame`'s URL changed (a navigation committed, or the page changed its history entry).
  virtual void OnAddressChange(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefFrame> frame,
                               const CefString& url) {}
  // The main frame's title changed.
  virtual void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {}
  // The page's icons changed.
  virtual void OnFaviconURLChange(CefRefPtr<CefBrowser> browser,
                                  const std::vector<CefString>& icon_urls) {}
  // The page entered or left full screen.
  virtual void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {}
  // The page wrote to its console. True keeps the message from the framework's own log.
  virtual bool OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                                cef_log_severity_t level,
                                const CefString& message,
                                const CefString& source,
                                int line) {
    return false;
  }
  // With auto-resize on, the page's content size changed. True when handled.
  virtual bool OnAutoResize(CefRefPtr<CefBrowser> browser, const CefSize& new_size) {
    return false;
  }
  // The page asks for another mouse cursor. True keeps the framework from changing it.
  virtual bool OnCursorChange(CefRefPtr<CefBrowser> browser,
                              CefCursorHandle cursor,
                              cef_cursor_type_t type,
                              const CefCursorInfo& custom_cursor_info) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_DISPLAY_HANDLER_H_
