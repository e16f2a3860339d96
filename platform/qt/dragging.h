#ifndef PLATFORM_QT_DRAGGING_H_
#define PLATFORM_QT_DRAGGING_H_

#include <memory>

#include <QMimeData>
#include <Qt>

#include "platform/dragging.h"

class QDropEvent;
class QWidget;

namespace platform::qt {

// kDragOperation... bits of Qt's drop actions, and the Qt action of one operation.
unsigned ToDragOperations(Qt::DropActions actions);
Qt::DropActions ToDropActions(unsigned operations);
Qt::DropAction ToDropAction(unsigned operation);

// The drag that `event` tells `widget` of.
DraggingInfo ToDraggingInfo(const QDropEvent& event, const QWidget& widget);
// What a drag of `info` carries, as Qt hands it over.
std::unique_ptr<QMimeData> ToMimeData(const DraggingInfo& info);

}  // namespace platform::qt

#endif  // PLATFORM_QT_DRAGGING_H_
