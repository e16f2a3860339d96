#ifndef CEF_LIBCEF_MENU_MENU_MODEL_IMPL_H_
#define CEF_LIBCEF_MENU_MENU_MODEL_IMPL_H_

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_menu_model.h"

namespace cef_internal {

// A menu's items in memory, as CefMenuModel describes them.
class MenuModelImpl : public CefMenuModel {
 public:
  explicit MenuModelImpl(CefRefPtr<CefMenuModelDelegate> delegate);

  MenuModelImpl(const MenuModelImpl&) = delete;
  MenuModelImpl& operator=(const MenuModelImpl&) = delete;

  // The keys SetAccelerator gave an item.
  struct Accelerator {
    int key_code;
    bool shift;
    bool ctrl;
    bool alt;
  };

  // The delegate of the menu and its submenus; may be null.
  CefRefPtr<CefMenuModelDelegate> delegate() const { return delegate_; }
  // The accelerator of the item at `index`, if it has one.
  std::optional<Accelerator> AcceleratorAt(size_t index);
  // The colour SetColorAt gave every item, if any.
  std::optional<cef_color_t> ColorOf(cef_menu_color_type_t color_type) const;

  // CefMenuModel methods:
  bool Clear() override;
  size_t GetCount() override { return items_.size(); }
  bool AddSeparator() override;
  bool AddItem(int command_id, const CefString& label) override;
  bool AddCheckItem(int command_id, const CefString& label) override;
  bool AddRadioItem(int command_id, const CefString& label, int group_id) override;
  CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString& label) override;
  bool RemoveAt(size_t index) override;
  int GetCommandIdAt(size_t index) override;
  CefString GetLabelAt(size_t index) override;
  cef_menu_item_type_t GetTypeAt(size_t index) override;
  int GetGroupIdAt(size_t index) override;
  CefRefPtr<CefMenuModel> GetSubMenuAt(size_t index) override;
  bool SetChecked(int command_id, bool checked) override;
  bool IsCheckedAt(size_t index) override;
  bool SetEnabled(int command_id, bool enabled) override;
  bool IsEnabledAt(size_t index) override;
  bool SetAccelerator(int command_id, int key_code, bool shift_pressed, bool ctrl_pressed,
                      bool alt_pressed) override;
  bool SetColorAt(int index, cef_menu_color_type_t color_type, cef_color_t color) override;

 private:
  struct Item {
    cef_menu_item_type_t type = MENUITEMTYPE_NONE;
    int command_id = -1;
    std::string label;
    int group_id = -1;
    bool checked = false;
    bool enabled = true;
    CefRefPtr<CefMenuModel> submenu;
    std::optional<Accelerator> accelerator;
  };

  ~MenuModelImpl() override;

  bool Add(Item item);
  // The item at `index`, or the item with `command_id`; null when there is none.
  Item* At(size_t index);
  Item* Find(int command_id);

  const CefRefPtr<CefMenuModelDelegate> delegate_;
  std::vector<Item> items_;
  std::array<std::optional<cef_color_t>, CEF_MENU_COLOR_NUM_VALUES> colors_;

  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_MENU_MENU_MODEL_IMPL_H_
