/*
 * Runs a drag that starts in a view and tells the source how it ended. The pasteboard is wrapped
 * as Qt MIME data whose contents are fetched on request, then handed either to an installed modal
 * handler or to a QDrag. Both ways report a screen point and an operation limited to what the
 * source allows.
 */
#include <memory>

#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/drag_pasteboard.h"
#include "platform/qt/conversions.h"
#include "platform/qt/dragging.h"
#include "platform/qt/modal_handler.h"
#include "platform/qt/native_view.h"
#include "platform/view.h"

namespace platform {

namespace {

constexpr char kMimeText[] = "text/plain";
constexpr char kMimeHtml[] = "text/html";
constexpr char kMimeUriList[] = "text/uri-list";

// What a pasteboard offers, as Qt's MIME data, each produced when a destination asks.
class PasteboardMimeData : public QMimeData {
 public:
  explicit PasteboardMimeData(std::shared_ptr<DragPasteboard> pasteboard)
      : pasteboard_(std::move(pasteboard)) {}

  // QMimeData methods:
  QStringList formats() const override {
    QStringList formats;
    for (const std::string& type : pasteboard_->Types()) {
      const QString mime_type = MimeTypeOf(type);
      // URL and file URL types share text/uri-list, so a pasteboard with both must list it once.
      if (!mime_type.isEmpty() && !formats.contains(mime_type))
        formats.append(mime_type);
    }
    return formats;
  }
  bool hasFormat(const QString& mime_type) const override {
    return formats().contains(mime_type);
  }

 protected:
  QVariant retrieveData(const QString& mime_type, QMetaType type) const override {
    // Plain text and HTML give an empty string when the pasteboard has no data, while a type
    // looked up by its own name gives an invalid QVariant.
    if (mime_type == kMimeText)
      return qt::ToQString(pasteboard_->DataForType(kPasteboardTypeString).value_or(""));
    if (mime_type == kMimeHtml)
      return qt::ToQString(pasteboard_->DataForType(kPasteboardTypeHTML).value_or(""));
    if (mime_type == kMimeUriList)
      return UriList();
    const std::optional<std::string> data = pasteboard_->DataForType(qt::ToStdString(mime_type));
    return data ? QByteArray::fromStdString(*data) : QVariant();
  }

 private:
  // The MIME type of a pasteboard type; empty for one that has none.
  static QString MimeTypeOf(const std::string& type) {
    if (type == kPasteboardTypeString)
      return kMimeText;
    if (type == kPasteboardTypeHTML)
      return kMimeHtml;
    if (type == kPasteboardTypeURL || type == kPasteboardTypeFileURL)
      return kMimeUriList;
    // Other types pass only if they look like MIME types: "image/png" is kept as it is, and a name
    // with no slash is not offered.
    return type.find('/') != std::string::npos ? qt::ToQString(type) : QString();
  }

  QVariant UriList() const {
    // A list of QUrl variants is a form that QMimeData::urls reads. The single URL goes ahead of
    // the file paths.
    QList<QVariant> urls;
    if (std::optional<std::string> url = pasteboard_->DataForType(kPasteboardTypeURL))
      urls.append(QUrl(qt::ToQString(*url)));
    for (const std::string& path :
         pasteboard_->PropertyListForType(kPasteboardTypeFileURL).value_or(
             std::vector<std::string>()))
      urls.append(QUrl::fromLocalFile(qt::ToQString(path)));
    return urls;
  }

  const std::shared_ptr<DragPasteboard> pasteboard_;
};

DraggingSession::ModalHandler& InstalledHandler() {
  return qt::InstalledModalHandler<DraggingSession>();
}

DraggingSession::Offer ToOffer(const Point& at, const QMimeData& data,
                               unsigned allowed_operations) {
  DraggingSession::Offer offer;
  offer.location_in_window = at;
  for (const QString& format : data.formats())
    offer.mime_types.push_back(qt::ToStdString(format));
  // The closure refers to data without copying it, so the offer must not be used once data is
  // gone; Run keeps it alive until the handler returns.
  offer.data = [&data](const std::string& mime_type) {
    const QString format = qt::ToQString(mime_type);
    if (format == kMimeText)
      return qt::ToStdString(data.text());
    if (format == kMimeHtml)
      return qt::ToStdString(data.html());
    if (format == kMimeUriList) {
      std::string uri_list;
      // Each URL ends in CR LF, the last one too, as is usual for text/uri-list.
      for (const QUrl& url : data.urls())
        uri_list += qt::ToStdString(url.toString()) + "\r\n";
      return uri_list;
    }
    return data.data(format).toStdString();
  };
  offer.allowed_operations = allowed_operations;
  return offer;
}

}  // namespace

void DraggingSession::SetModalHandlerForTesting(ModalHandler handler) {
  InstalledHandler() = std::move(handler);
}

void DraggingSession::Run(View& view, const Point& at,
                          std::shared_ptr<DragPasteboard> pasteboard, DraggingSource& source) {
  QWidget* widget = view.native().widget();
  // With no widget or window no drag starts, and the source is not called.
  if (!widget || !view.GetWindow())
    return;
  const unsigned allowed = source.SourceOperationMask();
  auto* data = new PasteboardMimeData(std::move(pasteboard));
  if (const ModalHandler& handler = InstalledHandler()) {
    // No QDrag takes the data on this path, so it is owned here.
    const std::unique_ptr<QMimeData> owned(data);
    const Outcome outcome = handler(ToOffer(view.ConvertPointToView(at, nullptr), *data, allowed));
    source.DraggedImageEndedAt(outcome.screen_point, outcome.operation & allowed);
    return;
  }
  QDrag* drag = new QDrag(widget);
  // QDrag takes ownership of the data. The exec call then blocks until the drop or a cancel, while
  // events go on being handled.
  drag->setMimeData(data);
  // The drag starts where the pointer is.
  const Qt::DropAction action = drag->exec(qt::ToDropActions(allowed));
  drag->deleteLater();
  // A zero-sized rectangle turns the pointer's position into a platform point: y 300 on a main
  // screen 1080 high becomes 780.
  const Rect on_screen = qt::FromQtScreenRect(QRect(QCursor::pos(), QSize(0, 0)));
  source.DraggedImageEndedAt(on_screen.Origin(),
                             qt::ToDragOperations(action) & allowed);
}

}  // namespace platform
