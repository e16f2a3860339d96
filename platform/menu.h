#ifndef PLATFORM_MENU_H_
#define PLATFORM_MENU_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/button.h"
#include "platform/color.h"
#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/main_thread.h"

namespace platform {

class Menu;
class View;

// An entry of a menu (the NSMenuItem stand-in): a title, an action and a key equivalent.
// Main thread only.
class MenuItem {
 public:
  // `key_equivalent` is one lower-case character or ""; with Command by default.
  MenuItem(const std::string& title, Closure action, const std::string& key_equivalent);

  // A line between groups of items; it has no title and no action.
  static std::shared_ptr<MenuItem> SeparatorItem();
  bool IsSeparatorItem() const { return separator_; }

  const std::string& Title() const { return title_; }
  const std::string& KeyEquivalent() const { return key_equivalent_; }
  void SetKeyEquivalent(const std::string& key_equivalent) { key_equivalent_ = key_equivalent; }
  // kEventModifierFlag... bits that must be held with the key equivalent (exactly these of
  // Shift, Control, Option and Command).
  uint64_t KeyEquivalentModifierMask() const { return modifier_mask_; }
  void SetKeyEquivalentModifierMask(uint64_t mask) { modifier_mask_ = mask; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // kControlStateValueOn shows a check mark; kControlStateValueOff by default.
  int State() const { return state_; }
  void SetState(int state) { state_ = state; }

  // A menu shown under this item; null by default.
  Menu* Submenu() const { return submenu_.get(); }
  void SetSubmenu(std::shared_ptr<Menu> submenu) { submenu_ = std::move(submenu); }

  // Runs the action when the item is enabled.
  void PerformAction() const;

 private:
  std::string title_;
  Closure action_;
  std::string key_equivalent_;
  uint64_t modifier_mask_ = kEventModifierFlagCommand;
  bool enabled_ = true;
  bool separator_ = false;
  int state_ = kControlStateValueOff;
  std::shared_ptr<Menu> submenu_;
};

// Which point of a pop-up menu lies at the point it opens at.
enum class MenuAnchor { kTopLeft, kTopRight, kBottomCenter };

// The colours of a pop-up menu's items; one left unset is the toolkit's own.
struct MenuColors {
  std::optional<Color> text;
  std::optional<Color> highlighted_text;
  std::optional<Color> background;
  std::optional<Color> highlighted_background;
};

// A list of menu items (the NSMenu stand-in). The application's main menu has no bar on
// Linux; its items answer their key equivalents. Main thread only.
class Menu {
 public:
  explicit Menu(const std::string& title) : title_(title) {}

  const std::string& Title() const { return title_; }
  const std::vector<std::shared_ptr<MenuItem>>& Items() const { return items_; }
  void AddItem(std::shared_ptr<MenuItem> item) { items_.push_back(std::move(item)); }
  // Adds and returns a new item.
  MenuItem* AddItemWithTitle(const std::string& title, Closure action,
                             const std::string& key_equivalent);

  // Runs the enabled item, here or in a submenu, whose key equivalent `event` (a key down)
  // is; true when one ran.
  bool PerformKeyEquivalent(const Event& event) const;

  // Shows the menu as a pop-up with its top left corner at `location` of `view` (view
  // coordinates, origin bottom left) and returns at once, unlike AppKit's, which waits. A
  // chosen enabled item runs its action; then `on_close` runs, once, chosen or not. A pop-up
  // menu still shown is closed first.
  void PopUpAtLocation(View& view, const Point& location, Closure on_close);
  // As PopUpAtLocation, with the menu's point that `anchor` names at `location` (screen
  // coordinates, origin at the main screen's bottom left). Items with a key equivalent show
  // it as their shortcut.
  void PopUpAtScreenPoint(const Point& location, MenuAnchor anchor, Closure on_close);

  // The colours of this menu's items when it pops up.
  const MenuColors& Colors() const { return colors_; }
  void SetColors(const MenuColors& colors) { colors_ = colors; }
  // Gives the colours this menu and its submenus leave unset those of `defaults`.
  void SetDefaultColors(const MenuColors& defaults);

 private:
  std::string title_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  MenuColors colors_;
};

}  // namespace platform

#endif  // PLATFORM_MENU_H_
