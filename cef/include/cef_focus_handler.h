#ifndef CEF_INCLUDE_CEF_FOCUS_HANDLER_H_
#define CEF_INCLUDE_CEF_FOCUS_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"

// The keyboard focus of a browser. Main thread.
class CefFocusHandler : public virtual CefBaseRefCounted {
 public:
  // Tabbing left the page's last (`next`) or first element.
  virtual void OnTakeFocus(CefRefPtr<CefBrowser> browser, bool next) {}
  // The browser is about to take the focus for `source`. True refuses it.
  virtual bool OnSetFocus(CefRefPtr<CefBrowser> browser, cef_focus_source_t source) {
    return false;
  }
  // The browser took the focus.
  virtual void OnGotFocus(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_FOCUS_HANDLER_H_
