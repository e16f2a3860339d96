/*
 * Translates a menu model into the platform's menu, item by item and recursively for submenus.
 * Items are read through the CefMenuModel interface, but colours and accelerators need a
 * MenuModelImpl and are left out for any other model. A chosen command goes to the model's
 * delegate if there is one, and otherwise to on_command.
 */
#include "libcef/menu/platform_menu.h"

#include <cctype>

#include "libcef/menu/menu_model_impl.h"
#include "platform/button.h"

namespace cef_internal {

namespace {

// With a delegate on_command is not called for this model's items. The closures own copies of what
// they use, so they stay usable after ToPlatformMenu returns, and the first one keeps the model
// alive.
platform::Closure Choice(CefRefPtr<CefMenuModel> model, int command_id,
                         const std::function<void(int)>& on_command) {
  auto* impl = dynamic_cast<MenuModelImpl*>(model.get());
  if (CefRefPtr<CefMenuModelDelegate> delegate = impl ? impl->delegate() : nullptr)
    return [delegate, model, command_id] {
      delegate->ExecuteCommand(model, command_id, EVENTFLAG_NONE);
    };
  return [on_command, command_id] { on_command(command_id); };
}

// Shows the accelerator of a letter or a digit as the item's key equivalent.
void ShowAccelerator(const MenuModelImpl::Accelerator& accelerator, platform::MenuItem& item) {
  if (!std::isalnum(accelerator.key_code))
    return;
  item.SetKeyEquivalent(std::string(1, static_cast<char>(std::tolower(accelerator.key_code))));
  // The ctrl flag is shown as the Command modifier: key code 90 ('Z') with ctrl and shift becomes
  // "z" with Shift and Command.
  item.SetKeyEquivalentModifierMask((accelerator.shift ? platform::kEventModifierFlagShift : 0) |
                                    (accelerator.ctrl ? platform::kEventModifierFlagCommand : 0) |
                                    (accelerator.alt ? platform::kEventModifierFlagOption : 0));
}

platform::MenuColors ColorsOf(const MenuModelImpl& model) {
  // A colour that was not set stays empty and is not replaced by a default here. The list below is
  // positional, so its order must follow the fields of MenuColors.
  auto color = [&model](cef_menu_color_type_t type) -> std::optional<platform::Color> {
    const std::optional<cef_color_t> color = model.ColorOf(type);
    return color ? std::optional(platform::Color::FromArgb(*color)) : std::nullopt;
  };
  return {color(CEF_MENU_COLOR_TEXT), color(CEF_MENU_COLOR_TEXT_HOVERED),
          color(CEF_MENU_COLOR_BACKGROUND), color(CEF_MENU_COLOR_BACKGROUND_HOVERED)};
}

}  // namespace

std::shared_ptr<platform::Menu> ToPlatformMenu(CefRefPtr<CefMenuModel> model,
                                               std::function<void(int command_id)> on_command) {
  auto menu = std::make_shared<platform::Menu>("");
  auto* impl = dynamic_cast<MenuModelImpl*>(model.get());
  if (impl)
    menu->SetColors(ColorsOf(*impl));
  for (size_t i = 0; i < model->GetCount(); ++i) {
    if (model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR) {
      menu->AddItem(platform::MenuItem::SeparatorItem());
      continue;
    }
    const int command_id = model->GetCommandIdAt(i);
    const std::string title = LabelWithoutMnemonics(model->GetLabelAt(i).ToString());
    CefRefPtr<CefMenuModel> submenu = model->GetSubMenuAt(i);
    // An item with a submenu gets an empty closure, so choosing it reports no command.
    platform::MenuItem* item = menu->AddItemWithTitle(
        title, submenu ? platform::Closure() : Choice(model, command_id, on_command), "");
    item->SetEnabled(model->IsEnabledAt(i));
    if (model->IsCheckedAt(i))
      item->SetState(platform::kControlStateValueOn);
    if (std::optional<MenuModelImpl::Accelerator> accelerator = impl ? impl->AcceleratorAt(i)
                                                                     : std::nullopt)
      ShowAccelerator(*accelerator, *item);
    // The same on_command goes down to every level, so a choice in a nested menu without a
    // delegate reaches the same receiver.
    if (submenu)
      item->SetSubmenu(ToPlatformMenu(submenu, on_command));
  }
  return menu;
}

std::string LabelWithoutMnemonics(const std::string& label) {
  std::string shown;
  for (size_t i = 0; i < label.size(); ++i) {
    // A single ampersand marks a mnemonic and is dropped, while a doubled one stands for itself:
    // "Cu&t" gives "Cut" and "A && B" gives "A & B". The length check lets a trailing ampersand
    // simply disappear.
    if (label[i] == '&') {
      if (i + 1 < label.size() && label[i + 1] == '&')
        shown += label[++i];
      continue;
    }
    shown += label[i];
  }
  return shown;
}

}  // namespace cef_internal
