/*
 * Backs a button with a custom-painted Qt widget that serves as both push button and check box.
 * The widget holds the title, icon, check mark and look, and the Button methods reach it through
 * WidgetOf. A click runs from Qt's clicked signal to PerformAction, while sizing and drawing start
 * from the same style option.
 */
#include "platform/button.h"

#include <algorithm>

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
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
  bool highlighted = false;

  // QAbstractButton methods:
  QSize sizeHint() const override {
    const QStyleOptionButton option = Option();
    QSize content = fontMetrics().size(Qt::TextShowMnemonic, text());
    if (!icon().isNull()) {
      // The gap of 4 applies only beside text: a title 40 wide with an icon 16 wide needs 60, the
      // icon alone 16.
      content.rwidth() += iconSize().width() + (text().isEmpty() ? 0 : 4);
      content.setHeight(std::max(content.height(), iconSize().height()));
    }
    if (isCheckable()) {
      content.rwidth() += style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
      return style()->sizeFromContents(QStyle::CT_CheckBox, &option, content, this);
    }
    // As wide as the content and the style's margins: no minimum width for short titles.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
                             style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this));
    // With content 60 wide, a button margin of 6 and a frame of 2, the width is 60 + 2 * (6 + 2) =
    // 76. The height is still the style's.
    return QSize(content.width() + margins,
                 style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this).height());
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (transparent)
      return;
    QStylePainter painter(this);
    QStyleOptionButton option = Option();
    option.state |= isDown() || highlighted ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isCheckable()) {
      option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
      painter.drawControl(QStyle::CE_CheckBox, option);
    } else {
      painter.drawControl(QStyle::CE_PushButton, option);
    }
  }

 private:
  QStyleOptionButton Option() const {
    QStyleOptionButton option;
    // Copies the widget's state, rectangle and palette, which is how the title colours reach the
    // style.
    option.initFrom(this);
    option.text = text();
    option.icon = icon();
    option.iconSize = iconSize();
    return option;
  }
};

std::unique_ptr<qt::NativeView> MakeButtonWidget() {
  // Qt needs its application object before a widget is made, and this runs ahead of the base class
  // constructor.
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
  // Qt ignores setChecked on a button that is not checkable, so the switch type must be set before
  // SetState can turn the button on.
  WidgetOf(*this)->setCheckable(type == kButtonTypeSwitch);
  WidgetOf(*this)->update();
}

int Button::State() const {
  return WidgetOf(*this)->isChecked() ? kControlStateValueOn : kControlStateValueOff;
}

void Button::SetState(int state) {
  // Any value but off checks the button. setChecked does not emit clicked, so the action does not
  // run.
  WidgetOf(*this)->setChecked(state != kControlStateValueOff);
}

bool Button::IsTransparent() const {
  return WidgetOf(*this)->transparent;
}

void Button::SetTransparent(bool transparent) {
  WidgetOf(*this)->transparent = transparent;
  WidgetOf(*this)->update();
}

void Button::SetImage(const std::vector<Image>& representations) {
  ButtonWidget* widget = WidgetOf(*this);
  QIcon icon;
  for (const Image& image : representations) {
    // The wrapped image only borrows its pixels, so the icon gets a copy of its own.
    QPixmap pixmap = QPixmap::fromImage(qt::WrapImage(image).copy());
    // The first image sets the logical size: after one 16 wide, one 32 wide gets a ratio of 2.
    pixmap.setDevicePixelRatio(double(image.Width()) / representations.front().Width());
    icon.addPixmap(pixmap);
  }
  widget->setIcon(icon);
  // An empty list clears the icon and leaves the old icon size alone.
  if (!representations.empty())
    widget->setIconSize(QSize(representations.front().Width(), representations.front().Height()));
  widget->updateGeometry();
  widget->update();
}

bool Button::IsHighlighted() const {
  return WidgetOf(*this)->highlighted;
}

void Button::SetHighlighted(bool highlighted) {
  WidgetOf(*this)->highlighted = highlighted;
  WidgetOf(*this)->update();
}

void Button::SetTitleColor(const Color& color) {
  QPalette palette = WidgetOf(*this)->palette();
  // The disabled group is left to SetDisabledTitleColor, so the two can be called in either order.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::ButtonText, qt::ToQColor(color));
  WidgetOf(*this)->setPalette(palette);
}

void Button::SetDisabledTitleColor(const Color& color) {
  QPalette palette = WidgetOf(*this)->palette();
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, qt::ToQColor(color));
  WidgetOf(*this)->setPalette(palette);
}

}  // namespace platform
