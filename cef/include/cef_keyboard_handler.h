#ifndef CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_
#define CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"

// Key events of a browser before and after the page. Main thread.
class CefKeyboardHandler : public virtual CefBaseRefCounted {
 public:
  // Before the page sees `event`. True swallows it: the page never receives it. A key that
  // is a shortcut of the framework may set `*is_keyboard_shortcut` and return false to have
  // OnKeyEvent called for it.
  virtual bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                             const CefKeyEvent& event,
                             CefEventHandle os_event,
                             bool* is_keyboard_shortcut) {
    return false;
  }
  // `event` was not swallowed; before it goes to the page. True when handled.
  virtual bool OnKeyEvent(CefRefPtr<CefBrowser> browser,
                          const CefKeyEvent& event,
                          CefEventHandle os_event) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_
