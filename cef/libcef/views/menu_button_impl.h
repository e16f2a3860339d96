#ifndef CEF_LIBCEF_VIEWS_MENU_BUTTON_IMPL_H_
#define CEF_LIBCEF_VIEWS_MENU_BUTTON_IMPL_H_

#include "include/views/cef_menu_button.h"
#include "libcef/views/label_button_impl.h"

namespace cef_internal {

// CefMenuButton::CreateMenuButton's button: a press goes to OnMenuButtonPressed with a pressed
// lock; the button is drawn pressed while any lock lives. UI thread.
class MenuButton final : public LabelButtonImpl<CefMenuButton> {
 public:
  MenuButton(CefRefPtr<CefMenuButtonDelegate> delegate, const CefString& text);

  // A pressed lock was made, or let go.
  void AddPressedLock();
  void ReleasePressedLock();

  // CefButton methods:
  cef_button_state_t GetState() override;

  // CefLabelButton methods:
  CefRefPtr<CefMenuButton> AsMenuButton() override { return this; }

  // CefMenuButton methods:
  void ShowMenu(CefRefPtr<CefMenuModel> menu_model, const CefPoint& screen_point,
                cef_menu_anchor_position_t anchor_position) override;

 private:
  ~MenuButton() override = default;

  // LabelButtonImpl methods:
  void Pressed() override;

  const CefRefPtr<CefMenuButtonDelegate> menu_button_delegate_;
  int pressed_locks_ = 0;

  IMPLEMENT_REFCOUNTING(MenuButton);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_MENU_BUTTON_IMPL_H_
