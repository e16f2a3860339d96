/*
 * Connects a platform text field to CefTextfield. Text and colours go straight to the field, keys
 * come back through a hook to the delegate, and theme colours are pulled from the window when the
 * view joins it or the theme changes.
 */
#include "libcef/views/textfield_impl.h"

#include <optional>

#include "include/cef_color_ids.h"
#include "libcef/view/key_event_translator.h"
#include "libcef/views/conversions.h"
#include "libcef/views/window_impl.h"
#include "platform/text_field.h"

namespace cef_internal {

TextfieldImpl::TextfieldImpl(CefRefPtr<CefTextfieldDelegate> delegate)
    : ViewImpl<CefTextfield>(delegate, &MakeHosted<platform::TextField>, true),
      textfield_delegate_(delegate) {
  field().SetKeyHook([this](const platform::Event& event) { return OnKey(event); });
}

void TextfieldImpl::SetText(const CefString& text) {
  field().SetStringValue(text.ToString());
}

CefString TextfieldImpl::GetText() {
  return field().StringValue();
}

// Lasts until ApplyTheme next runs in a window that has a text-field foreground colour, which then
// replaces it.
void TextfieldImpl::SetTextColor(cef_color_t color) {
  field().SetTextColor(platform::Color::FromArgb(color));
}

platform::TextField& TextfieldImpl::field() {
  // The cast holds because the constructor has MakeHosted build a platform::TextField.
  return *static_cast<platform::TextField*>(view());
}

bool TextfieldImpl::OnKey(const platform::Event& event) {
  if (!textfield_delegate_)
    return false;
  // The delegate may drop the last other reference to the field while it handles the key.
  const CefRefPtr<CefTextfield> keep(this);
  return textfield_delegate_->OnKeyEvent(this, KeyEventTranslator::FromPlatformEvent(event));
}

CefSize TextfieldImpl::ContentPreferredSize() {
  const platform::Size fitting = field().FittingSize();
  return CefSize(static_cast<int>(fitting.width), static_cast<int>(fitting.height));
}

void TextfieldImpl::ApplyTheme() {
  WindowImpl* window = this->window();
  if (!window)
    return;
  // A colour the window has no entry for is left as it is on the field.
  if (std::optional<cef_color_t> background = window->ThemeColor(CEF_ColorTextfieldBackground))
    field().SetBackgroundColor(platform::Color::FromArgb(*background));
  if (std::optional<cef_color_t> text = window->ThemeColor(CEF_ColorTextfieldForeground))
    field().SetTextColor(platform::Color::FromArgb(*text));
}

}  // namespace cef_internal
