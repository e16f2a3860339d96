#ifndef PLATFORM_TEXT_FIELD_H_
#define PLATFORM_TEXT_FIELD_H_

#include <functional>
#include <memory>
#include <string>

#include "platform/color.h"
#include "platform/control.h"

namespace platform {

// A one-line text field or label (the NSTextField stand-in); the text scrolls rather than
// wraps. Its action runs when the user presses Return in it. Main thread only.
class TextField : public Control {
 public:
  // An editable field with a border.
  explicit TextField(const Rect& frame);
  // A label: not editable, no border, no background.
  static std::shared_ptr<TextField> MakeLabel(const Rect& frame, const std::string& text);

  // The UTF-8 text.
  std::string StringValue() const;
  void SetStringValue(const std::string& text);

  bool IsEditable() const;
  void SetEditable(bool editable);

  bool IsBezeled() const;
  void SetBezeled(bool bezeled);
  bool DrawsBackground() const;
  void SetDrawsBackground(bool draws_background);

  void SetTextColor(const Color& color);

  // Sees each key down and key up that reaches the field before the field does; true keeps
  // the key from the field (Return then runs no action). Empty for none.
  using KeyHook = std::function<bool(const Event& event)>;
  void SetKeyHook(KeyHook hook);

  // Makes the field the key-receiving view of its window.
  bool AcceptsFirstResponder() const override;
};

}  // namespace platform

#endif  // PLATFORM_TEXT_FIELD_H_
