#ifndef CEF_INCLUDE_VIEWS_CEF_MENU_BUTTON_H_
#define CEF_INCLUDE_VIEWS_CEF_MENU_BUTTON_H_

#include "include/cef_menu_model.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button_delegate.h"

// A label button that opens a menu: a press goes to CefMenuButtonDelegate::OnMenuButtonPressed
// with the point to open it at. UI thread.
class CefMenuButton : public CefLabelButton {
 public:
  // A new button showing `text`.
  static CefRefPtr<CefMenuButton> CreateMenuButton(CefRefPtr<CefMenuButtonDelegate> delegate,
                                                   const CefString& text);

  // Opens `menu_model` with its corner `anchor_position` names at `screen_point` (screen
  // coordinates) and returns; the button stays pressed while the menu is open, and a
  // chosen item goes to the model's CefMenuModelDelegate.
  virtual void ShowMenu(CefRefPtr<CefMenuModel> menu_model, const CefPoint& screen_point,
                        cef_menu_anchor_position_t anchor_position) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_MENU_BUTTON_H_
