// How a window-system input event reaches a window: the window's key hook and draggable
// regions first, then Qt's delivery to the views.
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/qt/event.h"
#include "platform/qt/native_window.h"
#include "platform/qt/window_list.h"
#include "platform/window.h"

namespace platform {

namespace {

bool IsKeyEvent(EventType type) {
  return type == EventType::kKeyDown || type == EventType::kKeyUp ||
         type == EventType::kFlagsChanged;
}

// The window whose top-level widget's window handle is `receiver`, or null.
Window* WindowOfReceiver(const QObject* receiver) {
  for (Window* window : qt::WindowList::Get().All()) {
    if (window->native().widget()->windowHandle() == receiver)
      return window;
  }
  return nullptr;
}

// Draggable when some draggable region holds `point` and no other region does.
bool IsDraggableAt(const std::vector<DraggableRegion>& regions, const Point& point) {
  bool draggable = false;
  for (const DraggableRegion& region : regions) {
    const Rect& rect = region.rect;
    if (point.x < rect.x || point.x >= rect.MaxX() || point.y < rect.y || point.y >= rect.MaxY())
      continue;
    if (!region.draggable)
      return false;
    draggable = true;
  }
  return draggable;
}

void Swallow(Event& event) {
  event.native().event->accept();
  event.native().result = true;
}

}  // namespace

void Window::SendEvent(Event& event) {
  const std::shared_ptr<Window> keep = shared_from_this();
  const EventType type = event.Type();
  if (IsKeyEvent(type) && key_event_hook_) {
    const KeyEventHook hook = key_event_hook_;  // the hook may replace itself
    if (hook(event))
      return Swallow(event);
  }
  if (type == EventType::kLeftMouseDown &&
      IsDraggableAt(draggable_regions_, event.LocationInWindow()) && native_->StartSystemMove())
    return Swallow(event);
  event.native().Deliver();
}

namespace qt {

void DispatchInputEvent(Event& event) {
  if (Window* window = WindowOfReceiver(event.native().receiver))
    window->SendEvent(event);
  else
    event.native().Deliver();
}

}  // namespace qt
}  // namespace platform
