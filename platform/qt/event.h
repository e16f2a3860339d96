#ifndef PLATFORM_QT_EVENT_H_
#define PLATFORM_QT_EVENT_H_

#include "platform/event.h"

class QEvent;
class QObject;

namespace platform {

// A Qt input event addressed to a window (routed through Application::SendEvent) or to a
// view's widget (handed to the view's hooks).
struct Event::Native {
  QObject* receiver;
  QEvent* event;
  // What Qt's own delivery returned.
  bool result = false;

  // Hands the event to Qt's own delivery and keeps what it returned.
  void Deliver();
};

namespace qt {

// Hands a window-system input event to its platform::Window (Window::SendEvent), or to Qt's
// own delivery when no window of ours is its receiver.
void DispatchInputEvent(Event& event);

}  // namespace qt

}  // namespace platform

#endif  // PLATFORM_QT_EVENT_H_
