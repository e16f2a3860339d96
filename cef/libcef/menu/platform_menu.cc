#include "libcef/menu/platform_menu.h"

#include "libcef/menu/menu_model_impl.h"
#include "platform/button.h"

namespace cef_internal {

namespace {

platform::Closure Choice(CefRefPtr<CefMenuModel> model, int command_id,
                         const std::function<void(int)>& on_command) {
  auto* impl = dynamic_cast<MenuModelImpl*>(model.get());
  if (CefRefPtr<CefMenuModelDelegate> delegate = impl ? impl->delegate() : nullptr)
    return [delegate, model, command_id] {
      delegate->ExecuteCommand(model, command_id, EVENTFLAG_NONE);
    };
  return [on_command, command_id] { on_command(command_id); };
}

}  // namespace

std::shared_ptr<platform::Menu> ToPlatformMenu(CefRefPtr<CefMenuModel> model,
                                               std::function<void(int command_id)> on_command) {
  auto menu = std::make_shared<platform::Menu>("");
  for (size_t i = 0; i < model->GetCount(); ++i) {
    if (model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR) {
      menu->AddItem(platform::MenuItem::SeparatorItem());
      continue;
    }
    const int command_id = model->GetCommandIdAt(i);
    const std::string title = LabelWithoutMnemonics(model->GetLabelAt(i).ToString());
    CefRefPtr<CefMenuModel> submenu = model->GetSubMenuAt(i);
    platform::MenuItem* item = menu->AddItemWithTitle(
        title, submenu ? platform::Closure() : Choice(model, command_id, on_command), "");
    item->SetEnabled(model->IsEnabledAt(i));
    if (model->IsCheckedAt(i))
      item->SetState(platform::kControlStateValueOn);
    if (submenu)
      item->SetSubmenu(ToPlatformMenu(submenu, on_command));
  }
  return menu;
}

std::string LabelWithoutMnemonics(const std::string& label) {
  std::string shown;
  for (size_t i = 0; i < label.size(); ++i) {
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
