#ifndef CEF_INCLUDE_CEF_COMMAND_HANDLER_H_
#define CEF_INCLUDE_CEF_COMMAND_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"

// Commands and controls of the Chrome runtime's browser window. Main thread. This framework
// has no Chrome runtime window, so it never calls these.
class CefCommandHandler : public virtual CefBaseRefCounted {
 public:
  // A Chrome command `command_id` is to run with `disposition`. True blocks it.
  virtual bool OnChromeCommand(CefRefPtr<CefBrowser> browser,
                               int command_id,
                               cef_window_open_disposition_t disposition) {
    return false;
  }
  // Whether the application menu shows the item `command_id`.
  virtual bool IsChromeAppMenuItemVisible(CefRefPtr<CefBrowser> browser, int command_id) {
    return true;
  }
  // Whether the address bar shows the page-action icon `icon_type`.
  virtual bool IsChromePageActionIconVisible(cef_chrome_page_action_icon_type_t icon_type) {
    return true;
  }
  // Whether the toolbar shows the button `button_type`.
  virtual bool IsChromeToolbarButtonVisible(cef_chrome_toolbar_button_type_t button_type) {
    return true;
  }
};

#endif  // CEF_INCLUDE_CEF_COMMAND_HANDLER_H_
