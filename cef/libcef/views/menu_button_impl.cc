/*
 * Shows menus for a button and counts the locks that keep it pressed. A press hands the delegate a
 * point at the button's lower edge and a new lock; the delegate can then call ShowMenu, which
 * takes a lock of its own until the menu closes. Each PressedLock raises the count when made and
 * lowers it when destroyed.
 */
#include "libcef/views/menu_button_impl.h"

#include <optional>

#include "include/cef_color_ids.h"
#include "libcef/menu/platform_menu.h"
#include "libcef/views/conversions.h"
#include "libcef/views/window_impl.h"
#include "platform/layout_direction.h"

namespace cef_internal {

namespace {

// Keeps its button pressed while it lives.
class PressedLock : public CefMenuButtonPressedLock {
 public:
  explicit PressedLock(CefRefPtr<MenuButton> button) : button_(button) {
    button_->AddPressedLock();
  }
  PressedLock(const PressedLock&) = delete;
  PressedLock& operator=(const PressedLock&) = delete;

 private:
  ~PressedLock() override { button_->ReleasePressedLock(); }

  // Keeps the button alive, so that the destructor can still release the lock on it.
  const CefRefPtr<MenuButton> button_;

  IMPLEMENT_REFCOUNTING(PressedLock);
};

platform::MenuAnchor ToPlatformAnchor(cef_menu_anchor_position_t anchor) {
  switch (anchor) {
    case CEF_MENU_ANCHOR_TOPRIGHT:
      return platform::MenuAnchor::kTopRight;
    case CEF_MENU_ANCHOR_BOTTOMCENTER:
      return platform::MenuAnchor::kBottomCenter;
    default:
      return platform::MenuAnchor::kTopLeft;
  }
}

// The menu colours of `window`'s theme.
platform::MenuColors ThemeMenuColors(const WindowImpl& window) {
  auto color = [&window](int id) -> std::optional<platform::Color> {
    const std::optional<cef_color_t> color = window.ThemeColor(id);
    return color ? std::optional(platform::Color::FromArgb(*color)) : std::nullopt;
  };
  // The four values are told apart by position only, so their order must follow MenuColors.
  return {color(CEF_ColorMenuItemForeground), color(CEF_ColorMenuItemForegroundHighlighted),
          color(CEF_ColorMenuBackground), color(CEF_ColorMenuItemBackgroundHighlighted)};
}

}  // namespace

MenuButton::MenuButton(CefRefPtr<CefMenuButtonDelegate> delegate, const CefString& text)
    : LabelButtonImpl<CefMenuButton>(delegate, text), menu_button_delegate_(delegate) {}

void MenuButton::AddPressedLock() {
  ++pressed_locks_;
  UpdateHighlight(true);
}

void MenuButton::ReleasePressedLock() {
  // With two locks, the first release leaves the button highlighted; after the last one the state
  // from SetState decides.
  --pressed_locks_;
  UpdateHighlight(pressed_locks_ > 0);
}

cef_button_state_t MenuButton::GetState() {
  return pressed_locks_ > 0 ? CEF_BUTTON_STATE_PRESSED : LabelButtonImpl::GetState();
}

void MenuButton::ShowMenu(CefRefPtr<CefMenuModel> menu_model, const CefPoint& screen_point,
                          cef_menu_anchor_position_t anchor_position) {
  if (!menu_model)
    return;
  std::shared_ptr<platform::Menu> menu = ToPlatformMenu(menu_model, [](int command_id) {});
  if (WindowImpl* window = this->window())
    menu->SetDefaultColors(ThemeMenuColors(*window));
  const platform::Rect at = ToPlatformScreenRect(CefRect(screen_point.x, screen_point.y, 0, 0));
  // Pressed until the menu has closed.
  auto lock = std::make_shared<CefRefPtr<CefMenuButtonPressedLock>>(new PressedLock(this));
  // The callback empties the shared lock instead of relying on its own destruction, so the button
  // is released on closing even if the callback lives longer.
  menu->PopUpAtScreenPoint(at.Origin(), ToPlatformAnchor(anchor_position),
                           [lock] { *lock = nullptr; });
}

void MenuButton::Pressed() {
  if (!menu_button_delegate_)
    return;
  const CefRect bounds = BoundsInScreen();
  const bool rtl =
      platform::UserInterfaceLayoutDirection() == platform::LayoutDirection::kRightToLeft;
  // The bottom corner on the side where reading starts: for an 80x24 button at 10,20 that is
  // 10,44, or 90,44 from right to left.
  const CefPoint point(rtl ? bounds.x + bounds.width : bounds.x, bounds.y + bounds.height);
  // The lock ends with its last reference, so a delegate that wants the button to stay pressed
  // must keep it.
  menu_button_delegate_->OnMenuButtonPressed(this, point, new PressedLock(this));
}

}  // namespace cef_internal
