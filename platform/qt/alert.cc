/*
 * Collects an alert's texts, style and button titles, then shows them in a modal Qt message box
 * and returns which button was pressed. The setters only store values, so they must run before
 * RunModal, which builds the box afresh on each call or hands the alert to an installed handler
 * instead.
 */
#include "platform/alert.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/modal_handler.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

QMessageBox::Icon IconOf(AlertStyle style) {
  switch (style) {
    case AlertStyle::kInformational:
      return QMessageBox::Information;
    case AlertStyle::kCritical:
      return QMessageBox::Critical;
    case AlertStyle::kWarning:
      break;
  }
  // Placed after the switch so that a value outside the enumeration also gets an icon.
  return QMessageBox::Warning;
}

}  // namespace

void Alert::SetModalHandlerForTesting(Alert::ModalHandler handler) {
  qt::InstalledModalHandler<Alert>() = std::move(handler);
}

Alert::Alert() = default;

Alert::~Alert() = default;

void Alert::SetMessageText(const std::string& text) {
  message_text_ = text;
}

void Alert::SetInformativeText(const std::string& text) {
  informative_text_ = text;
}

void Alert::SetAlertStyle(AlertStyle style) {
  style_ = style;
}

void Alert::SetWindowTitle(const std::string& title) {
  window_title_ = title;
}

void Alert::AddButton(const std::string& title) {
  button_titles_.push_back(title);
}

// Never empty, which RunModal relies on when it takes the first button as the default.
std::vector<std::string> Alert::ButtonTitles() const {
  if (button_titles_.empty())
    return {"OK"};
  return button_titles_;
}

int Alert::RunModal() {
  qt::RequireMainThread("Alert::RunModal");
  // Checked before Qt is started, so a handled alert creates no box.
  if (qt::InstalledModalHandler<Alert>())
    return qt::InstalledModalHandler<Alert>()(*this);
  qt::EnsureQtApplication();
  QMessageBox box(IconOf(style_), QString::fromStdString(window_title_),
                  QString::fromStdString(message_text_));
  // Keeps Qt from reading markup in the message.
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(QString::fromStdString(informative_text_));
  // Qt guesses the informative text's format; alert texts are always plain.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
    label->setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> buttons;
  for (const std::string& title : ButtonTitles()) {
    QPushButton* button = box.addButton(QString::fromStdString(title), QMessageBox::AcceptRole);
    // Escape presses the button titled exactly "Cancel"; with several, the last one added.
    if (title == "Cancel")
      box.setEscapeButton(button);
    buttons.push_back(button);
  }
  box.setDefaultButton(buttons.front());
  // Closing the window answers nothing: the alert stays until a button is pressed.
  for (;;) {
    box.exec();
    for (size_t index = 0; index < buttons.size(); ++index) {
      // The result follows the order of adding: the third button gives kAlertFirstButtonReturn +
      // 2.
      if (box.clickedButton() == buttons[index])
        return kAlertFirstButtonReturn + static_cast<int>(index);
    }
  }
}

}  // namespace platform
