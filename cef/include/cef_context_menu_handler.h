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
  // The source URL of the image, video or audio clicked; empty when none.
  virtual CefString GetSourceUrl() = 0;
  // The URL of the page in the main frame.
  virtual CefString GetPageUrl() = 0;
  // The URL of the iframe clicked in; empty in the main frame.
  virtual CefString GetFrameUrl() = 0;
  // The kind of media clicked; CM_MEDIATYPE_NONE when none.
  virtual cef_context_menu_media_type_t GetMediaType() = 0;
  // The text selected where the menu opened; empty when none.
  virtual CefString GetSelectionText() = 0;
  // True on a field the user can type into.
  virtual bool IsEditable() = 0;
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
