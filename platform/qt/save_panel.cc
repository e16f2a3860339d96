/*
 * Asks for a file name to save under in a modal dialog that starts with the panel's title,
 * directory and name, and returns the chosen path, or an empty string on cancel. An installed
 * handler replaces the dialog.
 */
#include "platform/save_panel.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/qt/conversions.h"
#include "platform/qt/modal_handler.h"
#include "platform/qt/qt_application.h"

namespace platform {

void SavePanel::SetModalHandlerForTesting(ModalHandler handler) {
  qt::InstalledModalHandler<SavePanel>() = std::move(handler);
}

std::string SavePanel::RunModal() {
  qt::RequireMainThread("SavePanel::RunModal");
  if (qt::InstalledModalHandler<SavePanel>())
    return qt::InstalledModalHandler<SavePanel>()(*this);
  qt::EnsureQtApplication();
  QFileDialog dialog(nullptr, qt::ToQString(title_), qt::ToQString(directory_));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.selectFile(qt::ToQString(name_));
  // The types "txt" and "md" give the filter "*.txt *.md". The first one is also the suffix added
  // to a name typed without any. With no types, the dialog neither filters nor adds a suffix.
  if (!allowed_file_types_.empty()) {
    QStringList patterns;
    for (const std::string& type : allowed_file_types_)
      patterns << "*." + qt::ToQString(type);
    dialog.setNameFilter(patterns.join(' '));
    dialog.setDefaultSuffix(qt::ToQString(allowed_file_types_.front()));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::string();
  return qt::ToStdString(dialog.selectedFiles().front());
}

}  // namespace platform
