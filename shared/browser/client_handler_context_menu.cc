// The client handler's context menu (diagnostics items and test submenus, only with the
// "AllowMouseRightClick" permission) and its Chrome-runtime command filters.

#include <algorithm>
#include <iterator>

#include "browser/main_context.h"
#include "include/base/cef_logging.h"
#include "shared/browser/client_handler.h"
#include "shared/vek_configuration.h"

namespace client {

namespace {

const char kAllowMouseRightClick[] = "AllowMouseRightClick";

enum ContextMenuCommand {
  kShowDevTools = MENU_ID_USER_FIRST,
  kCloseDevTools,
  kInspectElement,
  kShowSSLInfo,
  kCursorChangeDisabled,
  kMediaHandlingDisabled,
  kOfflineMode,
};

// Page-action icons shown with the filter: the find and zoom icons.
constexpr int kVisiblePageActionIcons[] = {CEF_CPAIT_FIND, CEF_CPAIT_ZOOM};

constexpr int kAllowedAppMenuCommandIds[] = {
    34000, 34001, 34030, 34031, 35003, 36000, 36001, 36003, 36004, 37000, 37001, 37002,
    38000, 38001, 38002, 38003, 40004, 40006, 40013, 40015, 40022, 40249, 40266};

constexpr int kAllowedContextMenuCommandIds[] = {33000, 33001, 33002, 33006, 33007, 33009, 35003};

bool IsAllowedAppMenuCommandId(int command_id) {
  return std::ranges::find(kAllowedAppMenuCommandIds, command_id) !=
         std::end(kAllowedAppMenuCommandIds);
}

bool IsAllowedContextMenuCommandId(int command_id) {
  return std::ranges::find(kAllowedContextMenuCommandIds, command_id) !=
             std::end(kAllowedContextMenuCommandIds) ||
         (command_id >= 50150 && command_id <= 50157) ||
         (command_id >= 47000 && command_id <= 48000) ||
         (command_id >= 49000 && command_id <= 50000);
}

// Keeps the allowed commands and the submenus that still hold some; drops trailing, leading
// and doubled separators (a run at the very start leaves one).
void FilterContextMenuModel(CefRefPtr<CefMenuModel> model) {
  for (size_t i = model->GetCount(); i-- > 0;) {
    switch (model->GetTypeAt(i)) {
      case MENUITEMTYPE_SEPARATOR:
        if (i == 0 || i + 1 == model->GetCount() ||
            model->GetTypeAt(i + 1) == MENUITEMTYPE_SEPARATOR) {
          model->RemoveAt(i);
        }
        break;
      case MENUITEMTYPE_SUBMENU: {
        CefRefPtr<CefMenuModel> submenu = model->GetSubMenuAt(i);
        FilterContextMenuModel(submenu);
        if (submenu->GetCount() == 0)
          model->RemoveAt(i);
        break;
      }
      default:
        if (!IsAllowedContextMenuCommandId(model->GetCommandIdAt(i)))
          model->RemoveAt(i);
        break;
    }
  }
}

bool UseChromeRuntime() {
  MainContext* context = MainContext::Get();
  return context && context->UseChromeRuntime();
}

}  // namespace

void ClientHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefFrame> frame,
                                        CefRefPtr<CefContextMenuParams> params,
                                        CefRefPtr<CefMenuModel> model) {
  if (!VekConfiguration::checkPermission(kAllowMouseRightClick)) {
    model->Clear();
    return;
  }
  const bool chrome_runtime = UseChromeRuntime();
  if (chrome_runtime && (!with_controls_ || filter_chrome_commands_))
    FilterContextMenuModel(model);

  if (params->GetTypeFlags() & (CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME)) {
    if (model->GetCount() > 0)
      model->AddSeparator();
    model->AddItem(kShowDevTools, "&Show DevTools");
    model->AddItem(kCloseDevTools, "Close DevTools");
    if (!chrome_runtime) {
      model->AddSeparator();
      model->AddItem(kInspectElement, "Inspect Element");
    }
    if (HasSSLInformation(browser)) {
      model->AddSeparator();
      model->AddItem(kShowSSLInfo, "Show SSL information");
    }
    if (!chrome_runtime) {
      model->AddSeparator();
      model->AddCheckItem(kCursorChangeDisabled, "Cursor change disabled");
      if (mouse_cursor_change_disabled_)
        model->SetChecked(kCursorChangeDisabled, true);
      model->AddSeparator();
      model->AddCheckItem(kMediaHandlingDisabled, "Media handling disabled");
      if (media_handling_disabled_)
        model->SetChecked(kMediaHandlingDisabled, true);
    }
    model->AddSeparator();
    model->AddCheckItem(kOfflineMode, "Offline mode");
    if (offline_)
      model->SetChecked(kOfflineMode, true);
    BuildTestMenu(browser, model);
  }
  if (delegate_)
    delegate_->OnBeforeContextMenu(model);
}

bool ClientHandler::OnContextMenuCommand(CefRefPtr<CefBrowser> browser,
                                         CefRefPtr<CefFrame> frame,
                                         CefRefPtr<CefContextMenuParams> params,
                                         int command_id,
                                         cef_event_flags_t event_flags) {
  // Without the permission every command is consumed without acting.
  if (!VekConfiguration::checkPermission(kAllowMouseRightClick))
    return true;
  switch (command_id) {
    case kShowDevTools:
    case kInspectElement:
      return true;
    case kCloseDevTools:
      browser->GetHost()->CloseDevTools();
      return true;
    case kShowSSLInfo:
      ShowSSLInformation(browser);
      return true;
    case kCursorChangeDisabled:
      mouse_cursor_change_disabled_ = !mouse_cursor_change_disabled_;
      return true;
    case kMediaHandlingDisabled:
      media_handling_disabled_ = !media_handling_disabled_;
      return true;
    case kOfflineMode:
      offline_ = !offline_;
      SetOfflineState(browser, offline_);
      return true;
    default:
      return ExecuteTestMenu(browser, command_id);
  }
}

bool ClientHandler::OnChromeCommand(CefRefPtr<CefBrowser> browser,
                                    int command_id,
                                    cef_window_open_disposition_t disposition) {
  const bool allowed =
      IsAllowedAppMenuCommandId(command_id) || IsAllowedContextMenuCommandId(command_id);
  bool blocked = false;
  if (filter_chrome_commands_)
    blocked = !allowed;
  else if (!with_controls_)
    blocked = disposition != CEF_WOD_CURRENT_TAB || !allowed;
  if (blocked)
    LOG(INFO) << "Blocking command " << command_id << " with disposition " << disposition;
  return blocked;
}

bool ClientHandler::IsChromeAppMenuItemVisible(CefRefPtr<CefBrowser> browser, int command_id) {
  return !filter_chrome_commands_ || IsAllowedAppMenuCommandId(command_id);
}

bool ClientHandler::IsChromePageActionIconVisible(cef_chrome_page_action_icon_type_t icon_type) {
  return !filter_chrome_commands_ ||
         std::ranges::find(kVisiblePageActionIcons, icon_type) !=
             std::end(kVisiblePageActionIcons);
}

bool ClientHandler::IsChromeToolbarButtonVisible(cef_chrome_toolbar_button_type_t button_type) {
  return !filter_chrome_commands_;
}

}  // namespace client
