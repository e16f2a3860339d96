#ifndef CEF_LIBCEF_MENU_MENU_MODEL_IMPL_H_
#define CEF_LIBCEF_MENU_MENU_MODEL_IMPL_H_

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

  // The delegate of the menu and its submenus; may be null.
  CefRefPtr<CefMenuModelDelegate> delegate() const { return delegate_; }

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

 private:
  struct Item {
    cef_menu_item_type_t type = MENUITEMTYPE_NONE;
    int command_id = -1;
    std::string label;
    int group_id = -1;
    bool checked = false;
    bool enabled = true;
    CefRefPtr<CefMenuModel> submenu;
  };

  ~MenuModelImpl() override;

  bool Add(Item item);
  // The item at `index`, or the item with `command_id`; null when there is none.
  Item* At(size_t index);
  Item* Find(int command_id);

  const CefRefPtr<CefMenuModelDelegate> delegate_;
  std::vector<Item> items_;

  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_MENU_MENU_MODEL_IMPL_H_
