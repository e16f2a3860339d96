/*
 * Passes a press of the button to the client's button delegate; without a delegate a press does
 * nothing.
 */
#include "libcef/views/label_button_impl.h"

namespace cef_internal {

LabelButton::LabelButton(CefRefPtr<CefButtonDelegate> delegate, const CefString& text)
    : LabelButtonImpl<CefLabelButton>(delegate, text), button_delegate_(delegate) {}

void LabelButton::Pressed() {
  if (button_delegate_)
    button_delegate_->OnButtonPressed(this);
}

}  // namespace cef_internal
