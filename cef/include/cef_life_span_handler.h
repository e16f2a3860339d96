#ifndef CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
#define CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_values.h"

class CefClient;

// A browser's creation, popups and closing. Main thread.
class CefLifeSpanHandler : public virtual CefBaseRefCounted {
 public:
  // A page of `browser` asks to open `target_url` in a new browser (window.open, a link with a
  // target). Before anything of the popup shows or loads: return true to refuse it (it never
  // loads), or false to let it open, where `client` (this browser's client on entry; may be
  // set to null), `settings`, `window_info` and `extra_info` may be changed.
  // `no_javascript_access` set to true keeps the opener from scripting the popup.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             const CefString& target_url,
                             const CefString& target_frame_name,
                             cef_window_open_disposition_t target_disposition,
                             bool user_gesture,
                             const CefPopupFeatures& popup_features,
                             CefWindowInfo& window_info,
                             CefRefPtr<CefClient>& client,
                             CefBrowserSettings& settings,
                             CefRefPtr<CefDictionaryValue>& extra_info,
                             bool* no_javascript_access) {
    return false;
  }
  // Developer tools of `browser` are about to open; the arguments may be changed.
  virtual void OnBeforeDevToolsPopup(CefRefPtr<CefBrowser> browser,
                                     CefWindowInfo& window_info,
                                     CefRefPtr<CefClient>& client,
                                     CefBrowserSettings& settings,
                                     CefRefPtr<CefDictionaryValue>& extra_info,
                                     bool* use_default_window) {}
  // `browser` exists; the first call for it.
  virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) {}
  // `browser` is closing (its page agreed, or the close was forced). False has the framework
  // ask the window that holds the browser's view to close (as its close button does); true
  // leaves that window to the application. OnBeforeClose follows either way.
  virtual bool DoClose(CefRefPtr<CefBrowser> browser) { return false; }
  // `browser` is gone; the last call for it. Release every reference to it here.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
