#ifndef PLATFORM_QT_KEYBOARD_GRAB_H_
#define PLATFORM_QT_KEYBOARD_GRAB_H_

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform::qt {

// The keyboard grab of kPresentationDisableProcessSwitching. The window system grants a grab
// only for a viewable window that no other client's grab shuts out, so it is asked again
// until it holds; whether it holds is logged once. Main thread.
class KeyboardGrab {
 public:
  static KeyboardGrab& Get();

  // Grabs the keyboard for `target`, or lets the grab go when null.
  void SetTarget(QWidget* target);

 private:
  KeyboardGrab();
  // Asks the window system for the grab; stops asking once it holds.
  void Try();

  QPointer<QWidget> target_;
  QTimer retry_;
  bool refusal_logged_ = false;
};

}  // namespace platform::qt

#endif  // PLATFORM_QT_KEYBOARD_GRAB_H_
