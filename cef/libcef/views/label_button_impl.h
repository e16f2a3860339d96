/*
 * Implements the label button calls on a platform button, for both the plain label button and the
 * menu button. The setters write straight to the platform button, and those that can alter its
 * size also invalidate the layout, for which ContentPreferredSize supplies the new size. A click
 * runs the action set in the constructor, which calls the subclass's Pressed.
 */
#ifndef CEF_LIBCEF_VIEWS_LABEL_BUTTON_IMPL_H_
#define CEF_LIBCEF_VIEWS_LABEL_BUTTON_IMPL_H_

#include <algorithm>

#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button.h"
#include "libcef/views/conversions.h"
#include "libcef/views/view_impl.h"
#include "platform/button.h"

namespace cef_internal {

// CefButton's and CefLabelButton's calls of a framework button `Interface` over a
// platform::Button; a press goes to Pressed. UI thread.
template <class Interface>
class LabelButtonImpl : public ViewImpl<Interface> {
 public:
  // CefView methods:
  CefRefPtr<CefButton> AsButton() override { return this; }

  // CefButton methods:
  CefRefPtr<CefLabelButton> AsLabelButton() override { return this; }
  void SetState(cef_button_state_t state) override {
    // Only the pressed state affects the drawing here; the other states are just kept for
    // GetState.
    state_ = state;
    UpdateHighlight();
  }
  cef_button_state_t GetState() override { return state_; }
  void SetInkDropEnabled(bool enabled) override {}

  // CefLabelButton methods:
  CefRefPtr<CefMenuButton> AsMenuButton() override { return nullptr; }
  void SetText(const CefString& text) override {
    button().SetTitle(text.ToString());
    // A new title can change FittingSize and with it the preferred size. this-> is needed because
    // the base class depends on the template parameter.
    this->InvalidateLayout();
  }
  CefString GetText() override { return button().Title(); }
  void SetImage(cef_button_state_t button_state, CefRefPtr<CefImage> image) override {
    // There is one image, that of the normal state; images for other states are ignored.
    if (button_state != CEF_BUTTON_STATE_NORMAL)
      return;
    button().SetImage(ToPlatformImages(image));
    this->InvalidateLayout();
  }
  void SetTextColor(cef_button_state_t for_state, cef_color_t color) override {
    // Colours for the hovered and pressed states are ignored.
    if (for_state == CEF_BUTTON_STATE_DISABLED)
      button().SetDisabledTitleColor(platform::Color::FromArgb(color));
    else if (for_state == CEF_BUTTON_STATE_NORMAL)
      button().SetTitleColor(platform::Color::FromArgb(color));
  }
  void SetEnabledTextColors(cef_color_t color) override {
    button().SetTitleColor(platform::Color::FromArgb(color));
  }
  void SetMinimumSize(const CefSize& size) override {
    minimum_size_ = size;
    this->InvalidateLayout();
  }

 protected:
  LabelButtonImpl(CefRefPtr<CefButtonDelegate> delegate, const CefString& text)
      : ViewImpl<Interface>(delegate, &ViewNode::MakeHosted<platform::Button>, true) {
    button().SetTitle(text.ToString());
    button().SetAction([this] {
      // The delegate may drop the last outside reference to the button while Pressed runs, so one
      // is held until it returns. The action itself captures a bare pointer and adds no reference.
      const CefRefPtr<CefView> keep(this);
      Pressed();
    });
  }

  // The cast is valid because the constructor has the view made as a platform::Button.
  platform::Button& button() { return *static_cast<platform::Button*>(this->view()); }
  // The user pressed the button.
  virtual void Pressed() = 0;
  // Drawn pressed in the pressed state, or while `held` (a menu button's locks).
  void UpdateHighlight(bool held = false) {
    button().SetHighlighted(held || state_ == CEF_BUTTON_STATE_PRESSED);
  }

  // ViewNode methods:
  CefSize ContentPreferredSize() override {
    const platform::Size fitting = button().FittingSize();
    // Each side is compared by itself: a fitting size of 60x20 and a minimum of 80x0 give 80x20.
    return CefSize(std::max(static_cast<int>(fitting.width), minimum_size_.width),
                   std::max(static_cast<int>(fitting.height), minimum_size_.height));
  }

 private:
  cef_button_state_t state_ = CEF_BUTTON_STATE_NORMAL;
  CefSize minimum_size_;
};

// CefLabelButton::CreateLabelButton's button: a press goes to OnButtonPressed.
class LabelButton final : public LabelButtonImpl<CefLabelButton> {
 public:
  LabelButton(CefRefPtr<CefButtonDelegate> delegate, const CefString& text);

 private:
  ~LabelButton() override = default;

  // LabelButtonImpl methods:
  void Pressed() override;

  const CefRefPtr<CefButtonDelegate> button_delegate_;

  IMPLEMENT_REFCOUNTING(LabelButton);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_LABEL_BUTTON_IMPL_H_
