#ifndef CEF_LIBCEF_MENU_PLATFORM_MENU_H_
#define CEF_LIBCEF_MENU_PLATFORM_MENU_H_

#include <functional>
#include <memory>
#include <string>

#include "include/cef_menu_model.h"
#include "platform/menu.h"

namespace cef_internal {

// The platform menu that shows `model` as it is now: labels without their "&" marks,
// separators, checked check and radio items, submenus, disabled items, the accelerators of
// letters and digits as shortcuts and the colours the model was given. Choosing an item tells
// the delegate of the model it belongs to when the model was made with one
// (CefMenuModel::CreateMenuModel), else `on_command` with its command id. Main thread.
std::shared_ptr<platform::Menu> ToPlatformMenu(CefRefPtr<CefMenuModel> model,
                                               std::function<void(int command_id)> on_command);

// `label` as shown: "&&" becomes "&", a single "&" goes.
std::string LabelWithoutMnemonics(const std::string& label);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_MENU_PLATFORM_MENU_H_
