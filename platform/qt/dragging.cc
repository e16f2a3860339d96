/*
 * Translates drags between Qt's types and the platform's, in both directions. A drop event becomes
 * a DraggingInfo, and a DraggingInfo becomes the MIME data of a drag. Operation masks are mapped
 * bit by bit, so several operations can be allowed at once.
 */
#include "platform/qt/dragging.h"

#include <QDropEvent>
#include <QList>
#include <QUrl>
#include <QWidget>

#include "platform/qt/conversions.h"

namespace platform::qt {

unsigned ToDragOperations(Qt::DropActions actions) {
  unsigned operations = kDragOperationNone;
  if (actions & Qt::CopyAction)
    operations |= kDragOperationCopy;
  if (actions & Qt::LinkAction)
    operations |= kDragOperationLink;
  if (actions & Qt::MoveAction)
    operations |= kDragOperationMove;
  return operations;
}

Qt::DropActions ToDropActions(unsigned operations) {
  Qt::DropActions actions;
  if (operations & kDragOperationCopy)
    actions |= Qt::CopyAction;
  if (operations & kDragOperationLink)
    actions |= Qt::LinkAction;
  if (operations & kDragOperationMove)
    actions |= Qt::MoveAction;
  return actions;
}

Qt::DropAction ToDropAction(unsigned operation) {
  // Picks one action from a mask, trying copy, then move, then link: move with link gives move,
  // and no known bit gives the ignore action.
  if (operation & kDragOperationCopy)
    return Qt::CopyAction;
  if (operation & kDragOperationMove)
    return Qt::MoveAction;
  return operation & kDragOperationLink ? Qt::LinkAction : Qt::IgnoreAction;
}

DraggingInfo ToDraggingInfo(const QDropEvent& event, const QWidget& widget) {
  DraggingInfo info;
  const QWidget* window = widget.window();
  const QPoint in_window = widget.mapTo(window, event.position().toPoint());
  // Flips y to a bottom-left origin: 100 down in a window 400 high becomes 300.
  info.location_in_window = {static_cast<double>(in_window.x()),
                             static_cast<double>(window->height() - in_window.y())};
  info.source_operation_mask = ToDragOperations(event.possibleActions());
  const QMimeData* data = event.mimeData();
  // Without data the result still carries the location and the allowed operations.
  if (!data)
    return info;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile())
      info.file_paths.push_back(ToStdString(url.toLocalFile()));
    else
      info.urls.push_back(ToStdString(url.toString()));
  }
  // Only text of its own: Qt's text() also gives the URLs of a drag that has none.
  if (data->hasFormat("text/plain"))
    info.text = ToStdString(data->text());
  if (data->hasHtml())
    info.html = ToStdString(data->html());
  return info;
}

std::unique_ptr<QMimeData> ToMimeData(const DraggingInfo& info) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const std::string& url : info.urls)
    urls.append(QUrl(ToQString(url)));
  for (const std::string& path : info.file_paths)
    urls.append(QUrl::fromLocalFile(ToQString(path)));
  // Empty parts are left unset, so a receiver that tests for a format does not find one with
  // nothing in it.
  if (!urls.isEmpty())
    data->setUrls(urls);
  if (!info.text.empty())
    data->setText(ToQString(info.text));
  if (!info.html.empty())
    data->setHtml(ToQString(info.html));
  return data;
}

}  // namespace platform::qt
