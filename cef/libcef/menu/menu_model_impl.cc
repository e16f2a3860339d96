/*
 * Stores the items of one menu in order and reaches them by position or by command id. The getters
 * that take an index go through At and return a neutral value when it is out of range, while
 * SetChecked, SetEnabled and SetAccelerator go through Find and change the first item with that
 * id. A submenu is a model of its own, and Find does not descend into it.
 */
#include "libcef/menu/menu_model_impl.h"

namespace cef_internal {

MenuModelImpl::MenuModelImpl(CefRefPtr<CefMenuModelDelegate> delegate)
    : delegate_(std::move(delegate)) {}

MenuModelImpl::~MenuModelImpl() = default;

bool MenuModelImpl::Clear() {
  items_.clear();
  return true;
}

bool MenuModelImpl::Add(Item item) {
  items_.push_back(std::move(item));
  return true;
}

bool MenuModelImpl::AddSeparator() {
  // The fields not named here keep their defaults, so a separator has command id -1 and cannot be
  // found by id.
  return Add({.type = MENUITEMTYPE_SEPARATOR});
}

bool MenuModelImpl::AddItem(int command_id, const CefString& label) {
  return Add({.type = MENUITEMTYPE_COMMAND, .command_id = command_id, .label = label});
}

bool MenuModelImpl::AddCheckItem(int command_id, const CefString& label) {
  return Add({.type = MENUITEMTYPE_CHECK, .command_id = command_id, .label = label});
}

bool MenuModelImpl::AddRadioItem(int command_id, const CefString& label, int group_id) {
  return Add({.type = MENUITEMTYPE_RADIO,
              .command_id = command_id,
              .label = label,
              .group_id = group_id});
}

CefRefPtr<CefMenuModel> MenuModelImpl::AddSubMenu(int command_id, const CefString& label) {
  // The submenu shares this menu's delegate. The item and the caller refer to the same model, so
  // what the caller adds to it afterwards appears in this menu.
  CefRefPtr<CefMenuModel> submenu = new MenuModelImpl(delegate_);
  Add({.type = MENUITEMTYPE_SUBMENU, .command_id = command_id, .label = label, .submenu = submenu});
  return submenu;
}

bool MenuModelImpl::RemoveAt(size_t index) {
  if (!At(index))
    return false;
  // Later items move up by one: after removing index 0 of A, B, C, index 0 is B.
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

int MenuModelImpl::GetCommandIdAt(size_t index) {
  const Item* item = At(index);
  // A separator also gives -1, so this value alone does not mean that the index was out of range.
  return item ? item->command_id : -1;
}

CefString MenuModelImpl::GetLabelAt(size_t index) {
  const Item* item = At(index);
  return item ? item->label : std::string();
}

cef_menu_item_type_t MenuModelImpl::GetTypeAt(size_t index) {
  const Item* item = At(index);
  return item ? item->type : MENUITEMTYPE_NONE;
}

int MenuModelImpl::GetGroupIdAt(size_t index) {
  const Item* item = At(index);
  return item ? item->group_id : -1;
}

CefRefPtr<CefMenuModel> MenuModelImpl::GetSubMenuAt(size_t index) {
  const Item* item = At(index);
  return item ? item->submenu : nullptr;
}

bool MenuModelImpl::SetChecked(int command_id, bool checked) {
  Item* item = Find(command_id);
  if (!item || (item->type != MENUITEMTYPE_CHECK && item->type != MENUITEMTYPE_RADIO))
    return false;
  // Checking a radio item clears its whole group first, itself included, and the assignment below
  // then sets it. With items 1 and 2 in one group and 1 checked, checking 2 leaves just 2.
  // Unchecking touches no other item, so a group can end up with none checked.
  if (checked && item->type == MENUITEMTYPE_RADIO) {
    for (Item& other : items_) {
      if (other.type == MENUITEMTYPE_RADIO && other.group_id == item->group_id)
        other.checked = false;
    }
  }
  item->checked = checked;
  return true;
}

bool MenuModelImpl::IsCheckedAt(size_t index) {
  const Item* item = At(index);
  return item && item->checked;
}

bool MenuModelImpl::SetEnabled(int command_id, bool enabled) {
  Item* item = Find(command_id);
  if (!item)
    return false;
  item->enabled = enabled;
  return true;
}

bool MenuModelImpl::IsEnabledAt(size_t index) {
  const Item* item = At(index);
  return item && item->enabled;
}

bool MenuModelImpl::SetAccelerator(int command_id, int key_code, bool shift_pressed,
                                   bool ctrl_pressed, bool alt_pressed) {
  Item* item = Find(command_id);
  if (!item)
    return false;
  item->accelerator = Accelerator{key_code, shift_pressed, ctrl_pressed, alt_pressed};
  return true;
}

bool MenuModelImpl::SetColorAt(int index, cef_menu_color_type_t color_type, cef_color_t color) {
  // Colours are kept for the menu as a whole, so -1, which stands for every item, is the only
  // index accepted. The type is used as an array index below and must be in range.
  if (index != -1 || color_type < 0 || color_type >= CEF_MENU_COLOR_NUM_VALUES)
    return false;
  colors_[color_type] = color;
  return true;
}

std::optional<MenuModelImpl::Accelerator> MenuModelImpl::AcceleratorAt(size_t index) {
  const Item* item = At(index);
  return item ? item->accelerator : std::nullopt;
}

std::optional<cef_color_t> MenuModelImpl::ColorOf(cef_menu_color_type_t color_type) const {
  return color_type >= 0 && color_type < CEF_MENU_COLOR_NUM_VALUES ? colors_[color_type]
                                                                    : std::nullopt;
}

// The pointer leads into items_, so it must not be kept across a call that adds or removes items.
MenuModelImpl::Item* MenuModelImpl::At(size_t index) {
  return index < items_.size() ? &items_[index] : nullptr;
}

MenuModelImpl::Item* MenuModelImpl::Find(int command_id) {
  // Separators carry -1, so without this test a search for -1 would return the first of them.
  if (command_id == -1)
    return nullptr;
  for (Item& item : items_) {
    if (item.command_id == command_id)
      return &item;
  }
  return nullptr;
}

}  // namespace cef_internal
