#ifndef PLATFORM_BUTTON_H_
#define PLATFORM_BUTTON_H_

#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/control.h"
#include "platform/image.h"

namespace platform {

// Button types (NSButtonType) that the product uses.
inline constexpr int kButtonTypeMomentaryPushIn = 7;
inline constexpr int kButtonTypeSwitch = 3;  // check box

// Bezel styles (NSBezelStyle); kept, the look is the toolkit's.
inline constexpr int kBezelStyleRounded = 1;
inline constexpr int kBezelStyleSmallSquare = 10;

// Control states (NSControlStateValue).
inline constexpr int kControlStateValueOff = 0;
inline constexpr int kControlStateValueOn = 1;

// A push button or check box (the NSButton stand-in). Main thread only.
class Button : public Control {
 public:
  // A push button with no title.
  explicit Button(const Rect& frame);

  std::string Title() const;
  void SetTitle(const std::string& title);

  // kButtonTypeSwitch makes a check box; a click toggles its state before the action runs.
  int ButtonType() const { return button_type_; }
  void SetButtonType(int type);

  int BezelStyle() const { return bezel_style_; }
  void SetBezelStyle(int style) { bezel_style_ = style; }

  // kControlStateValueOn or kControlStateValueOff.
  int State() const;
  void SetState(int state);
  // The state as a number, as NSControl's integerValue.
  long IntegerValue() const { return State(); }

  // A transparent button draws nothing but still takes clicks.
  bool IsTransparent() const;
  void SetTransparent(bool transparent);

  // Shown before the title: the representations of one picture, the first at its size in
  // points and the others at higher scales; none for no image.
  void SetImage(const std::vector<Image>& representations);

  // A highlighted button is drawn pressed (NSButton's highlight).
  bool IsHighlighted() const;
  void SetHighlighted(bool highlighted);

  // The title's colour while the button is enabled, and while it is disabled.
  void SetTitleColor(const Color& color);
  void SetDisabledTitleColor(const Color& color);

 private:
  int button_type_ = kButtonTypeMomentaryPushIn;
  int bezel_style_ = kBezelStyleRounded;
};

}  // namespace platform

#endif  // PLATFORM_BUTTON_H_
