/*
 * Prints one page image, either to the printer chosen in a dialog or, with a handler installed, to
 * a PDF file at the path the handler returns. The image is scaled to the sheet's width and cut
 * into bands, one for each sheet.
 */
#include "platform/print_operation.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt/conversions.h"
#include "platform/qt/modal_handler.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

// Paints `page` across the printer's sheets at the sheets' width.
bool PrintPage(QPrinter& printer, const QImage& page) {
  QPainter painter;
  if (page.isNull() || !painter.begin(&printer))
    return false;
  const QRect sheet = printer.pageLayout().paintRectPixels(printer.resolution());
  const double scale = static_cast<double>(sheet.width()) / page.width();
  // Rows of the image that fit on one sheet, at least 1 so that the loop advances. A 1000x3000
  // page on a 2000x2800 sheet has scale 2 and slice 1400, which gives bands of 1400, 1400 and 200
  // rows on three sheets.
  const int slice = std::max(1, static_cast<int>(sheet.height() / scale));
  for (int top = 0; top < page.height(); top += slice) {
    if (top > 0 && !printer.newPage())
      return false;
    const int height = std::min(slice, page.height() - top);
    painter.drawImage(QRectF(0, 0, sheet.width(), height * scale), page,
                      QRectF(0, top, page.width(), height));
  }
  return painter.end();
}

}  // namespace

void PrintOperation::SetModalHandlerForTesting(ModalHandler handler) {
  qt::InstalledModalHandler<PrintOperation>() = std::move(handler);
}

bool PrintOperation::RunOperation() {
  qt::RequireMainThread("PrintOperation::RunOperation");
  qt::EnsureQtApplication();
  QPrinter printer(QPrinter::HighResolution);
  if (qt::InstalledModalHandler<PrintOperation>()) {
    const std::string path = qt::InstalledModalHandler<PrintOperation>()(*this);
    // An empty path counts as a cancelled dialog.
    if (path.empty())
      return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qt::ToQString(path));
  } else {
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
      return false;
  }
  return PrintPage(printer, qt::WrapImage(page_));
}

}  // namespace platform
