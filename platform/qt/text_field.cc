#include "platform/text_field.h"

#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include "platform/qt/conversions.h"
#include "platform/qt/native_view.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

std::unique_ptr<qt::NativeView> MakeLineEdit() {
  qt::EnsureQtApplication();
  return std::make_unique<qt::NativeView>(new QLineEdit());
}

QLineEdit* WidgetOf(const TextField& field) {
  return static_cast<QLineEdit*>(field.native().widget());
}

}  // namespace

TextField::TextField(const Rect& frame) : Control(frame, MakeLineEdit()) {
  QObject::connect(WidgetOf(*this), &QLineEdit::returnPressed, [this] { PerformAction(); });
}

std::shared_ptr<TextField> TextField::MakeLabel(const Rect& frame, const std::string& text) {
  auto label = std::make_shared<TextField>(frame);
  label->SetStringValue(text);
  label->SetEditable(false);
  label->SetBezeled(false);
  label->SetDrawsBackground(false);
  return label;
}

std::string TextField::StringValue() const {
  return qt::ToStdString(WidgetOf(*this)->text());
}

void TextField::SetStringValue(const std::string& text) {
  WidgetOf(*this)->setText(qt::ToQString(text));
}

bool TextField::IsEditable() const {
  return !WidgetOf(*this)->isReadOnly();
}

void TextField::SetEditable(bool editable) {
  WidgetOf(*this)->setReadOnly(!editable);
  WidgetOf(*this)->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

bool TextField::IsBezeled() const {
  return WidgetOf(*this)->hasFrame();
}

void TextField::SetBezeled(bool bezeled) {
  WidgetOf(*this)->setFrame(bezeled);
}

bool TextField::DrawsBackground() const {
  return WidgetOf(*this)->palette().color(QPalette::Base).alpha() != 0;
}

void TextField::SetDrawsBackground(bool draws_background) {
  QLineEdit* widget = WidgetOf(*this);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, draws_background
                                       ? widget->style()->standardPalette().color(QPalette::Base)
                                       : QColor(Qt::transparent));
  widget->setPalette(palette);
}

bool TextField::AcceptsFirstResponder() const {
  return IsEditable();
}

}  // namespace platform
