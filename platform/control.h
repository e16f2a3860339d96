#ifndef PLATFORM_CONTROL_H_
#define PLATFORM_CONTROL_H_

#include <memory>
#include <optional>

#include "platform/color.h"
#include "platform/main_thread.h"
#include "platform/view.h"

namespace platform {

// A view that the user works with and that runs an action (the NSControl stand-in). Main
// thread only.
class Control : public View {
 public:
  bool IsEnabled() const;
  void SetEnabled(bool enabled);

  // Run on the main thread when the user triggers the control; may be empty.
  void SetAction(Closure action) { action_ = std::move(action); }
  // Runs the action as if the user had triggered the control.
  void PerformAction() const;

  // With true neither clicks nor Tab give the control the keyboard focus.
  bool RefusesFirstResponder() const;
  void SetRefusesFirstResponder(bool refuses);

  // Drawn behind the control's content (a text field's field); none for the toolkit's own.
  void SetBackgroundColor(const std::optional<Color>& color);

 protected:
  Control(const Rect& frame, std::unique_ptr<qt::NativeView> native);

 private:
  Closure action_;
};

}  // namespace platform

#endif  // PLATFORM_CONTROL_H_
