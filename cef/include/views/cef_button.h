#ifndef CEF_INCLUDE_VIEWS_CEF_BUTTON_H_
#define CEF_INCLUDE_VIEWS_CEF_BUTTON_H_

#include "include/views/cef_button_delegate.h"
#include "include/views/cef_view.h"

class CefLabelButton;

// A view that the user presses (CefButtonDelegate::OnButtonPressed). UI thread.
class CefButton : public CefView {
 public:
  // The button as a label button; null when it is not one.
  virtual CefRefPtr<CefLabelButton> AsLabelButton() = 0;
  // Shows the button in `state`; pressed draws it down.
  virtual void SetState(cef_button_state_t state) = 0;
  virtual cef_button_state_t GetState() = 0;
  // Whether a press ripples; the platform's buttons draw no ripple, so it changes nothing.
  virtual void SetInkDropEnabled(bool enabled) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BUTTON_H_
