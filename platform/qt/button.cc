#include "platform/button.h"

#include <QAbstractButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/qt/conversions.h"
#include "platform/qt/native_view.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

// Draws a push button or a check box in the style's look, or nothing when transparent.
class ButtonWidget : public QAbstractButton {
 public:
  bool transparent = false;

 protected:
  // QAbstractButton methods:
  void paintEvent(QPaintEvent* event) override {
    if (transparent)
      return;
    QStylePainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isCheckable()) {
      option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
      painter.drawControl(QStyle::CE_CheckBox, option);
    } else {
      painter.drawControl(QStyle::CE_PushButton, option);
    }
  }
};

std::unique_ptr<qt::NativeView> MakeButtonWidget() {
  qt::EnsureQtApplication();
  return std::make_unique<qt::NativeView>(new ButtonWidget());
}

ButtonWidget* WidgetOf(const Button& button) {
  return static_cast<ButtonWidget*>(button.native().widget());
}

}  // namespace

Button::Button(const Rect& frame) : Control(frame, MakeButtonWidget()) {
  QObject::connect(WidgetOf(*this), &QAbstractButton::clicked, [this] { PerformAction(); });
}

std::string Button::Title() const {
  return qt::ToStdString(WidgetOf(*this)->text());
}

void Button::SetTitle(const std::string& title) {
  WidgetOf(*this)->setText(qt::ToQString(title));
}

void Button::SetButtonType(int type) {
  button_type_ = type;
  WidgetOf(*this)->setCheckable(type == kButtonTypeSwitch);
  WidgetOf(*this)->update();
}

int Button::State() const {
  return WidgetOf(*this)->isChecked() ? kControlStateValueOn : kControlStateValueOff;
}

void Button::SetState(int state) {
  WidgetOf(*this)->setChecked(state != kControlStateValueOff);
}

bool Button::IsTransparent() const {
  return WidgetOf(*this)->transparent;
}

void Button::SetTransparent(bool transparent) {
  WidgetOf(*this)->transparent = transparent;
  WidgetOf(*this)->update();
}

}  // namespace platform
