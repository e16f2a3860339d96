#ifndef CEF_INCLUDE_VIEWS_CEF_MENU_BUTTON_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_MENU_BUTTON_DELEGATE_H_

#include "include/views/cef_button_delegate.h"

class CefMenuButton;

// Keeps a menu button pressed for as long as it is referenced. UI thread.
class CefMenuButtonPressedLock : public virtual CefBaseRefCounted {};

// What a menu button tells the application; its presses come here, never to
// OnButtonPressed. UI thread.
class CefMenuButtonDelegate : public CefButtonDelegate {
 public:
  // The user pressed `menu_button`; a menu belongs at `screen_point` (the bottom-left corner
  // of the button, or bottom-right when the user interface runs right to left, in screen
  // coordinates). The button stays pressed while `button_pressed_lock` is referenced.
  virtual void OnMenuButtonPressed(CefRefPtr<CefMenuButton> menu_button,
                                   const CefPoint& screen_point,
                                   CefRefPtr<CefMenuButtonPressedLock> button_pressed_lock) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_MENU_BUTTON_DELEGATE_H_
