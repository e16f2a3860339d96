/*
 * Implements the one-line text field on top of a QLineEdit. Text, editability, frame and colours
 * are read from the widget and written to it, so the widget is where this state lives. Key presses
 * and releases are offered first to an optional hook, which can keep them from the line edit; a
 * Return that gets through runs the control's action.
 */
#include "platform/text_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include "platform/event.h"
#include "platform/qt/conversions.h"
#include "platform/qt/event.h"
#include "platform/qt/native_view.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

// A line edit whose keys go through the field's key hook first.
class LineEdit : public QLineEdit {
 public:
  TextField::KeyHook key_hook;

 protected:
  // QLineEdit methods:
  void keyPressEvent(QKeyEvent* event) override {
    if (!Hooked(event))
      QLineEdit::keyPressEvent(event);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    if (!Hooked(event))
      QLineEdit::keyReleaseEvent(event);
  }

 private:
  bool Hooked(QKeyEvent* event) {
    if (!key_hook)
      return false;
    // Without the copy, a hook that calls SetKeyHook would destroy the function that is still
    // running.
    const TextField::KeyHook hook = key_hook;  // the hook may replace itself
    Event::Native native{this, event};
    if (!hook(Event(native)))
      return false;
    // An accepted event is not passed on to the parent widget.
    event->accept();
    return true;
  }
};

std::unique_ptr<qt::NativeView> MakeLineEdit() {
  qt::EnsureQtApplication();
  return std::make_unique<qt::NativeView>(new LineEdit());
}

LineEdit* WidgetOf(const TextField& field) {
  // The cast is unchecked; it holds because the constructor gives Control a widget from
  // MakeLineEdit.
  return static_cast<LineEdit*>(field.native().widget());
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
  // A read-only line edit could still take the focus by click or Tab, so the focus policy has to
  // change along with it.
  WidgetOf(*this)->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
}

bool TextField::IsBezeled() const {
  return WidgetOf(*this)->hasFrame();
}

void TextField::SetBezeled(bool bezeled) {
  WidgetOf(*this)->setFrame(bezeled);
}

bool TextField::DrawsBackground() const {
  // No separate flag exists: the fully transparent base colour set by SetDrawsBackground(false) is
  // what counts as no background.
  return WidgetOf(*this)->palette().color(QPalette::Base).alpha() != 0;
}

void TextField::SetDrawsBackground(bool draws_background) {
  QLineEdit* widget = WidgetOf(*this);
  QPalette palette = widget->palette();
  // Turning the background on takes the style's standard colour, not whatever colour was there
  // before.
  palette.setColor(QPalette::Base, draws_background
                                       ? widget->style()->standardPalette().color(QPalette::Base)
                                       : QColor(Qt::transparent));
  widget->setPalette(palette);
}

void TextField::SetTextColor(const Color& color) {
  // Starting from the current palette keeps the background choice, which is stored in the same
  // palette.
  QPalette palette = WidgetOf(*this)->palette();
  palette.setColor(QPalette::Text, qt::ToQColor(color));
  WidgetOf(*this)->setPalette(palette);
}

void TextField::SetKeyHook(KeyHook hook) {
  WidgetOf(*this)->key_hook = std::move(hook);
}

bool TextField::AcceptsFirstResponder() const {
  return IsEditable();
}

}  // namespace platform
