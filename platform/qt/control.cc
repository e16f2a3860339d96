#include "platform/control.h"

#include <QWidget>

#include "platform/qt/native_view.h"

namespace platform {

Control::Control(const Rect& frame, std::unique_ptr<qt::NativeView> native)
    : View(frame, std::move(native)) {}

bool Control::IsEnabled() const {
  return !native().widget()->testAttribute(Qt::WA_ForceDisabled);
}

void Control::SetEnabled(bool enabled) {
  native().widget()->setEnabled(enabled);
}

void Control::PerformAction() const {
  if (!action_)
    return;
  const Closure action = action_;  // the action may replace the control's
  action();
}

}  // namespace platform
