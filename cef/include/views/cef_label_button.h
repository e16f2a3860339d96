#ifndef CEF_INCLUDE_VIEWS_CEF_LABEL_BUTTON_H_
#define CEF_INCLUDE_VIEWS_CEF_LABEL_BUTTON_H_

#include "include/cef_image.h"
#include "include/views/cef_button.h"

class CefMenuButton;

// A button with a text and an image. UI thread.
class CefLabelButton : public CefButton {
 public:
  // A new button showing `text`; `delegate` may be null.
  static CefRefPtr<CefLabelButton> CreateLabelButton(CefRefPtr<CefButtonDelegate> delegate,
                                                     const CefString& text);

  // The button as a menu button; null when it is not one.
  virtual CefRefPtr<CefMenuButton> AsMenuButton() = 0;
  virtual void SetText(const CefString& text) = 0;
  virtual CefString GetText() = 0;
  // The image of `button_state`; the button shows the normal state's (null for none).
  virtual void SetImage(cef_button_state_t button_state, CefRefPtr<CefImage> image) = 0;
  // The text's colour in `for_state`; the platform draws the normal, hovered and pressed
  // states alike, from the normal state's colour.
  virtual void SetTextColor(cef_button_state_t for_state, cef_color_t color) = 0;
  // The text's colour in every state but disabled.
  virtual void SetEnabledTextColors(cef_color_t color) = 0;
  // The preferred size is never smaller than this.
  virtual void SetMinimumSize(const CefSize& size) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_LABEL_BUTTON_H_
