#ifndef CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
#define CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_menu_model.h"

// Where and on what a context menu was opened. Valid during the callback it is handed to.
class CefContextMenuParams : public virtual CefBaseRefCounted {
 public:
  // The position in view coordinates.
  virtual int GetXCoord() = 0;
  virtual int GetYCoord() = 0;
  // cef_context_menu_type_flags_t bits of what was clicked.
  virtual int GetTypeFlags() = 0;
  // The URL of the link clicked; empty when none.
  virtual CefString GetLinkUrl() = 0;
  // The URL of the frame's page.
  virtual CefString GetPageUrl() = 0;
};

// The browser's context menu. Main thread.
class CefContextMenuHandler : public virtual CefBaseRefCounted {
 public:
  // Before the menu shows: change `model` (an empty model shows no menu).
  virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefContextMenuParams> params,
                                   CefRefPtr<CefMenuModel> model) {}
  // The item `command_id` was chosen; `event_flags` are cef_event_flags_t bits. True when
  // handled; false lets the framework run its own command.
  virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefContextMenuParams> params,
                                    int command_id,
                                    cef_event_flags_t event_flags) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
