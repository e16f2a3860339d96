/*
 * Directs the keyboard to one widget at a time: SetTarget grabs it within the application at once,
 * and Try asks the window system, again every 100 ms, until that grab holds.
 */
#include "platform/qt/keyboard_grab.h"

#include <QWindow>

#include "platform/log.h"

namespace platform::qt {

namespace {

constexpr int kRetryMilliseconds = 100;

}  // namespace

KeyboardGrab& KeyboardGrab::Get() {
  static KeyboardGrab* grab = new KeyboardGrab();
  return *grab;
}

KeyboardGrab::KeyboardGrab() {
  retry_.setInterval(kRetryMilliseconds);
  QObject::connect(&retry_, &QTimer::timeout, [this] { Try(); });
}

void KeyboardGrab::SetTarget(QWidget* target) {
  if (target == target_)
    return;
  retry_.stop();
  if (target_)
    target_->releaseKeyboard();
  target_ = target;
  refusal_logged_ = false;
  if (!target_)
    return;
  // Keys within the application go to the target from now on; the window system's grab
  // follows once it holds.
  target_->grabKeyboard();
  Try();
}

void KeyboardGrab::Try() {
  // The handle is null until the widget has a native window; that counts as "not yet" and the
  // timer goes on.
  QWindow* window = target_ ? target_->windowHandle() : nullptr;
  if (!target_) {
    // A destroyed target reads as null, and SetTarget(nullptr) would then return early, so the
    // timer has to be stopped here.
    retry_.stop();
    return;
  }
  if (window && window->isExposed() && window->setKeyboardGrabEnabled(true)) {
    retry_.stop();
    Log::Write("Keyboard grabbed for the kiosk window");
    return;
  }
  if (window && window->isExposed() && !refusal_logged_) {
    refusal_logged_ = true;
    Log::Write("The window system refuses the keyboard grab for now; asking again until it "
               "holds");
  }
  retry_.start();
}

}  // namespace platform::qt
