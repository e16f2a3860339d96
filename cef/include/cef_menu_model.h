#ifndef CEF_INCLUDE_CEF_MENU_MODEL_H_
#define CEF_INCLUDE_CEF_MENU_MODEL_H_

#include "include/cef_base.h"

class CefMenuModel;

// Told about a menu made with CefMenuModel::CreateMenuModel. Main thread.
class CefMenuModelDelegate : public virtual CefBaseRefCounted {
 public:
  // The item `command_id` of `menu_model` (the menu or one of its submenus) was chosen in a
  // menu the framework showed; `event_flags` are cef_event_flags_t bits.
  virtual void ExecuteCommand(CefRefPtr<CefMenuModel> menu_model,
                              int command_id,
                              cef_event_flags_t event_flags) = 0;
};

// The items of a menu: commands, check items, radio items (checking one unchecks the others of
// its group in the same menu), separators and submenus, each enabled or not. Indexes count
// from 0; a call with an index or command id that is not there does nothing and returns false,
// -1, an empty text or null. Command ids are looked up in this menu only, not in its
// submenus. Labels may mark a mnemonic with "&" ("&&" for the character itself). Main thread.
class CefMenuModel : public virtual CefBaseRefCounted {
 public:
  // A new empty menu whose chosen items go to `delegate` (may be null).
  static CefRefPtr<CefMenuModel> CreateMenuModel(CefRefPtr<CefMenuModelDelegate> delegate);

  // Removes every item. True when done.
  virtual bool Clear() = 0;
  // The number of items.
  virtual size_t GetCount() = 0;
  // Appends an item, enabled and unchecked; true when added.
  virtual bool AddSeparator() = 0;
  virtual bool AddItem(int command_id, const CefString& label) = 0;
  virtual bool AddCheckItem(int command_id, const CefString& label) = 0;
  virtual bool AddRadioItem(int command_id, const CefString& label, int group_id) = 0;
  // Appends a submenu item and returns its (empty) menu, which tells the same delegate.
  virtual CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString& label) = 0;
  // Removes the item at `index`.
  virtual bool RemoveAt(size_t index) = 0;
  // The command id of the item at `index`; -1 when there is none (separators have -1).
  virtual int GetCommandIdAt(size_t index) = 0;
  // The label of the item at `index`.
  virtual CefString GetLabelAt(size_t index) = 0;
  // The kind of the item at `index`; MENUITEMTYPE_NONE when there is none.
  virtual cef_menu_item_type_t GetTypeAt(size_t index) = 0;
  // The radio group of the item at `index`; -1 for other items.
  virtual int GetGroupIdAt(size_t index) = 0;
  // The menu of the submenu item at `index`; null for other items.
  virtual CefRefPtr<CefMenuModel> GetSubMenuAt(size_t index) = 0;
  // Checks or unchecks the check or radio item with `command_id`; false for other items.
  virtual bool SetChecked(int command_id, bool checked) = 0;
  // Whether the item at `index` is checked.
  virtual bool IsCheckedAt(size_t index) = 0;
  // Enables or disables the item with `command_id`; a disabled item cannot be chosen.
  virtual bool SetEnabled(int command_id, bool enabled) = 0;
  // Whether the item at `index` is enabled.
  virtual bool IsEnabledAt(size_t index) = 0;
  // Shows `key_code` (the DOM key code of a letter or a digit) with exactly these modifiers
  // as the shortcut of the item with `command_id`; the keys act only through the window's
  // accelerators (CefWindow::SetAccelerator).
  virtual bool SetAccelerator(int command_id, int key_code, bool shift_pressed,
                              bool ctrl_pressed, bool alt_pressed) = 0;
  // With `index` -1: the colour of `color_type` for every item of this menu (not of its
  // submenus) when the framework shows it. The platform colours no single item, so any other
  // index is refused (false); shortcuts are drawn in the items' text colours, so the
  // accelerator colours are kept without effect.
  virtual bool SetColorAt(int index, cef_menu_color_type_t color_type, cef_color_t color) = 0;
};

#endif  // CEF_INCLUDE_CEF_MENU_MODEL_H_
