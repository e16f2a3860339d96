#ifndef PLATFORM_QT_EVENT_H_
#define PLATFORM_QT_EVENT_H_

class QEvent;
class QObject;

namespace platform {

// A Qt input event addressed to a window.
class Event {
 public:
  Event(QObject* receiver, QEvent* event) : receiver_(receiver), event_(event) {}

  QObject* receiver() const { return receiver_; }
  QEvent* event() const { return event_; }

  // Hands the event to Qt's own delivery and keeps what it returned.
  void Deliver();
  bool result() const { return result_; }

 private:
  QObject* receiver_;
  QEvent* event_;
  bool result_ = false;
};

}  // namespace platform

#endif  // PLATFORM_QT_EVENT_H_
