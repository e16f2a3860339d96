#include "platform/open_panel.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/qt/qt_application.h"

namespace platform {

namespace {

OpenPanel::ModalHandler& InstalledModalHandler() {
  static OpenPanel::ModalHandler* handler = new OpenPanel::ModalHandler();
  return *handler;
}

}  // namespace

void OpenPanel::SetModalHandlerForTesting(ModalHandler handler) {
  InstalledModalHandler() = std::move(handler);
}

std::vector<std::string> OpenPanel::RunModal() {
  qt::RequireMainThread("OpenPanel::RunModal");
  if (InstalledModalHandler())
    return InstalledModalHandler()(*this);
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
