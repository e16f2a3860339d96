/*
 * Asks the user for one or several existing files in a modal dialog and returns their paths, or an
 * empty list on cancel.
 */
#include "platform/open_panel.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/qt/modal_handler.h"
#include "platform/qt/qt_application.h"

namespace platform {

void OpenPanel::SetModalHandlerForTesting(ModalHandler handler) {
  qt::InstalledModalHandler<OpenPanel>() = std::move(handler);
}

std::vector<std::string> OpenPanel::RunModal() {
  qt::RequireMainThread("OpenPanel::RunModal");
  // An installed handler answers in place of the dialog, before any Qt application is made; one
  // that tests false brings the dialog back.
  if (qt::InstalledModalHandler<OpenPanel>())
    return qt::InstalledModalHandler<OpenPanel>()(*this);
  qt::EnsureQtApplication();
  QFileDialog dialog;
  dialog.setFileMode(allows_multiple_selection_ ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
  std::vector<std::string> paths;
  if (dialog.exec() != QDialog::Accepted)
    return paths;
  for (const QString& path : dialog.selectedFiles())
    paths.push_back(path.toStdString());
  return paths;
}

}  // namespace platform
