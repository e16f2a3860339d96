#ifndef CEF_INCLUDE_CEF_MENU_MODEL_H_
#define CEF_INCLUDE_CEF_MENU_MODEL_H_

#include "include/cef_base.h"

// The items of a menu, handed to CefContextMenuHandler::OnBeforeContextMenu. Indexes count
// from 0; a call with an index or command id that is not there does nothing and returns false,
// -1 or null. Main thread.
class CefMenuModel : public virtual CefBaseRefCounted {
 public:
  // Removes every item. True when done.
  virtual bool Clear() = 0;
  // The number of items.
  virtual size_t GetCount() = 0;
  // Appends an item; true when added.
  virtual bool AddSeparator() = 0;
  virtual bool AddItem(int command_id, const CefString& label) = 0;
  virtual bool AddCheckItem(int command_id, const CefString& label) = 0;
  virtual bool AddRadioItem(int command_id, const CefString& label, int group_id) = 0;
  // Appends a submenu item and returns its (empty) menu.
  virtual CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString& label) = 0;
  // Removes the item at `index`.
  virtual bool RemoveAt(size_t index) = 0;
  // The command id of the item at `index`; -1 when there is none.
  virtual int GetCommandIdAt(size_t index) = 0;
  // The kind of the item at `index`.
  virtual cef_menu_item_type_t GetTypeAt(size_t index) = 0;
  // The menu of the submenu item at `index`; null for other items.
  virtual CefRefPtr<CefMenuModel> GetSubMenuAt(size_t index) = 0;
  // Checks or unchecks the check or radio item with `command_id`.
  virtual bool SetChecked(int command_id, bool checked) = 0;
};

#endif  // CEF_INCLUDE_CEF_MENU_MODEL_H_
