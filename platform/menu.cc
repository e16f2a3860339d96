/*
 * Runs menu items, matches key events against them and fills in missing colours. Key matching and
 * colour defaults both walk the items and descend into submenus through the same method. A matched
 * item ends the search at once, so the walk never goes back to a list that the action may have
 * changed.
 */
#include "platform/menu.h"

#include <cctype>

namespace platform {

namespace {

// Other modifier bits of an event are masked off before the comparison, so they cannot prevent a
// match.
constexpr uint64_t kKeyEquivalentModifiers = kEventModifierFlagShift |
                                             kEventModifierFlagControl |
                                             kEventModifierFlagOption | kEventModifierFlagCommand;

std::string Lowered(std::string text) {
  // The cast matters because tolower is undefined for negative values, which bytes of non-ASCII
  // text can have where char is signed.
  for (char& character : text)
    character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  return text;
}

}  // namespace

MenuItem::MenuItem(const std::string& title, Closure action, const std::string& key_equivalent)
    : title_(title), action_(std::move(action)), key_equivalent_(key_equivalent) {}

// static
std::shared_ptr<MenuItem> MenuItem::SeparatorItem() {
  auto item = std::make_shared<MenuItem>("", Closure(), "");
  item->separator_ = true;
  return item;
}

void MenuItem::PerformAction() const {
  if (!enabled_ || !action_)
    return;
  const Closure action = action_;  // the action may replace the item's
  action();
}

MenuItem* Menu::AddItemWithTitle(const std::string& title, Closure action,
                                 const std::string& key_equivalent) {
  items_.push_back(std::make_shared<MenuItem>(title, std::move(action), key_equivalent));
  return items_.back().get();
}

void Menu::SetDefaultColors(const MenuColors& defaults) {
  for (auto [color, fallback] : {std::pair{&colors_.text, &defaults.text},
                                 std::pair{&colors_.highlighted_text, &defaults.highlighted_text},
                                 std::pair{&colors_.background, &defaults.background},
                                 std::pair{&colors_.highlighted_background,
                                           &defaults.highlighted_background}}) {
    // Only unset colours are filled, so a submenu's own choice outlives the defaults of its
    // parent.
    if (!*color)
      *color = *fallback;
  }
  for (const std::shared_ptr<MenuItem>& item : items_) {
    if (Menu* submenu = item->Submenu())
      submenu->SetDefaultColors(defaults);
  }
}

bool Menu::PerformKeyEquivalent(const Event& event) const {
  if (event.Type() != EventType::kKeyDown)
    return false;
  // A typed "S" is compared as "s"; whether Shift was held is decided by the modifier mask alone.
  const std::string key = Lowered(event.CharactersIgnoringModifiers());
  const uint64_t modifiers = event.ModifierFlags() & kKeyEquivalentModifiers;
  for (const std::shared_ptr<MenuItem>& item : items_) {
    // Submenus are searched before the item's own key and before its enabled state is looked at.
    if (item->Submenu() && item->Submenu()->PerformKeyEquivalent(event))
      return true;
    if (!item->IsEnabled() || item->KeyEquivalent().empty())
      continue;
    if (item->KeyEquivalent() == key && item->KeyEquivalentModifierMask() == modifiers) {
      item->PerformAction();
      // The event counts as handled even when the item has no action.
      return true;
    }
  }
  return false;
}

}  // namespace platform
