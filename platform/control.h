#ifndef PLATFORM_CONTROL_H_
#define PLATFORM_CONTROL_H_

#include <memory>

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

 protected:
  Control(const Rect& frame, std::unique_ptr<qt::NativeView> native);

 private:
  Closure action_;
};

}  // namespace platform

#endif  // PLATFORM_CONTROL_H_
