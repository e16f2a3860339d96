/*
 * Gives controls their enabled state, focus, background and action; all but the action are read
 * from and kept in the Qt widget behind the view.
 */
#include "platform/control.h"

#include <QPalette>
#include <QStyle>
#include <QWidget>

#include "platform/qt/conversions.h"
#include "platform/qt/native_view.h"

namespace platform {

Control::Control(const Rect& frame, std::unique_ptr<qt::NativeView> native)
    : View(frame, std::move(native)) {}

bool Control::IsEnabled() const {
  // Tests the widget's own flag, so a control that is merely inside a disabled parent still counts
  // as enabled.
  return !native().widget()->testAttribute(Qt::WA_ForceDisabled);
}

void Control::SetEnabled(bool enabled) {
  native().widget()->setEnabled(enabled);
}

bool Control::RefusesFirstResponder() const {
  return native().widget()->focusPolicy() == Qt::NoFocus;
}

void Control::SetRefusesFirstResponder(bool refuses) {
  native().widget()->setFocusPolicy(refuses ? Qt::NoFocus : Qt::StrongFocus);
}

void Control::SetBackgroundColor(const std::optional<Color>& color) {
  QWidget* widget = native().widget();
  QPalette palette = widget->palette();
  const QPalette::ColorRole role = widget->backgroundRole();
  // Without a colour the style's standard one comes back, and filling is turned off below.
  palette.setColor(role, color ? qt::ToQColor(*color) : widget->style()->standardPalette().color(role));
  widget->setPalette(palette);
  widget->setAutoFillBackground(color.has_value());
}

void Control::PerformAction() const {
  if (!action_)
    return;
  const Closure action = action_;  // the action may replace the control's
  action();
}

}  // namespace platform
