#ifndef PLATFORM_BUTTON_H_
#define PLATFORM_BUTTON_H_

#include <string>

#include "platform/control.h"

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

 private:
  int button_type_ = kButtonTypeMomentaryPushIn;
  int bezel_style_ = kBezelStyleRounded;
};

}  // namespace platform

#endif  // PLATFORM_BUTTON_H_
