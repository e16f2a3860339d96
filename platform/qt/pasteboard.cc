/*
 * Reads and writes plain text on the system clipboard through Qt, converting between UTF-8 strings
 * and QString.
 */
#include "platform/pasteboard.h"

#include <QApplication>
#include <QClipboard>

#include "platform/qt/qt_application.h"

namespace platform {

namespace {

// Each access goes through here, because the clipboard needs a Qt application to exist.
QClipboard* Clipboard() {
  qt::EnsureQtApplication();
  return QApplication::clipboard();
}

}  // namespace

Pasteboard& Pasteboard::General() {
  // Never deleted, so it stays usable while other static objects are destroyed.
  static Pasteboard* general = new Pasteboard();
  return *general;
}

void Pasteboard::ClearContents() {
  Clipboard()->clear(QClipboard::Clipboard);
}

void Pasteboard::SetString(const std::string& text) {
  Clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

std::string Pasteboard::GetString() const {
  return Clipboard()->text(QClipboard::Clipboard).toStdString();
}

}  // namespace platform
