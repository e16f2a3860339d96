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

// Ends a context menu the handler shows itself (CefContextMenuHandler::RunContextMenu). Any
// thread; only the first answer counts, and a callback dropped unanswered cancels.
class CefRunContextMenuCallback : public virtual CefBaseRefCounted {
 public:
  // The item `command_id` was chosen; `event_flags` are cef_event_flags_t bits.
  virtual void Continue(int command_id, cef_event_flags_t event_flags) = 0;
  // Nothing was chosen.
  virtual void Cancel() = 0;
};

// The browser's context menu, opened by a right click. Main thread.
class CefContextMenuHandler : public virtual CefBaseRefCounted {
 public:
  // Before the menu shows: change `model` (an empty model shows no menu).
  virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefContextMenuParams> params,
                                   CefRefPtr<CefMenuModel> model) {}
  // Shows `model` in a menu of the handler's own and answers `callback`: true when it does;
  // false shows the framework's pop-up at the pointer (none for windowless browsers).
  virtual bool RunContextMenu(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefContextMenuParams> params,
                              CefRefPtr<CefMenuModel> model,
                              CefRefPtr<CefRunContextMenuCallback> callback) {
    return false;
  }
  // The item `command_id` was chosen; `event_flags` are cef_event_flags_t bits. True when
  // handled; false lets the framework run its own command.
  virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefContextMenuParams> params,
                                    int command_id,
                                    cef_event_flags_t event_flags) {
    return false;
  }
  // A menu that was shown closed, after the chosen item's command if one was chosen.
  virtual void OnContextMenuDismissed(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {}
};

#endif  // CEF_INCLUDE_CEF_CONTEXT_MENU_HANDLER_H_
