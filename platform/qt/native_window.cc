/*
 * Keeps one top-level Qt widget for a platform window and turns what the window system does to it
 * into delegate calls. Qt's events arrive at the widget, which passes them to NativeWindow or
 * straight to the window's delegate; sizes and positions all go through SyncGeometry, which
 * reports differences from the last known geometry. Two full-screen modes exist side by side: the
 * toggled one, tracked by two flags until its transition ends, and the kiosk one, in force while
 * saved_ holds a value. The widget can outlive its NativeWindow, so it is cut off from the window
 * first.
 */
#include "platform/qt/native_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "platform/log.h"
#include "platform/notification_center.h"
#include "platform/qt/conversions.h"
#include "platform/qt/event.h"
#include "platform/qt/qt_application.h"
#include "platform/view.h"
#include "platform/window.h"
#include "platform/window_delegate.h"

namespace platform::qt {

namespace {

// Kiosk mode overrides everything else, then the level counts, then the title bit. Without a title
// the button bits have no effect: an untitled, closable window above the normal level is just
// frameless and on top.
Qt::WindowFlags FlagsFor(unsigned style_mask, int level, bool full_screen) {
  Qt::WindowFlags flags = Qt::Window;
  if (full_screen)
    return flags | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
  if (level > kNormalWindowLevel)
    flags |= Qt::WindowStaysOnTopHint;
  if (!(style_mask & kWindowStyleMaskTitled))
    return flags | Qt::FramelessWindowHint;
  // CustomizeWindowHint turns off Qt's default decorations, so that only the buttons added below
  // are asked for.
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style_mask & kWindowStyleMaskClosable)
    flags |= Qt::WindowCloseButtonHint;
  if (style_mask & kWindowStyleMaskMiniaturizable)
    flags |= Qt::WindowMinimizeButtonHint;
  if (style_mask & kWindowStyleMaskResizable)
    flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// A name that matches no screen, such as that of one since unplugged, gives the primary screen.
QScreen* ScreenNamed(const std::string& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name().toStdString() == name)
      return screen;
  }
  return QGuiApplication::primaryScreen();
}

}  // namespace

class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window* window) : window_(window), scale_(devicePixelRatioF()) {}

  void Orphan() { window_ = nullptr; }

 protected:
  // QWidget methods:
  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    // Moving between two screens of the same scale posts nothing; going from 1.0 to 2.0 posts
    // once, as scale_ is updated first.
    if (event->type() == QEvent::ScreenChangeInternal && window_ &&
        devicePixelRatioF() != scale_) {
      scale_ = devicePixelRatioF();
      NotificationCenter::Default().PostNotification(
          kWindowDidChangeBackingPropertiesNotification, window_);
    }
    return handled;
  }
  void paintEvent(QPaintEvent* event) override {
    if (window_)
      QPainter(this).fillRect(event->rect(), ToQColor(window_->BackgroundColor()));
  }
  void closeEvent(QCloseEvent* event) override {
    // The window closes itself through its delegate's answer; the window system's requests
    // are refused while the window is in full-screen (kiosk) mode.
    event->ignore();
    if (window_ && window_->native().IsFullScreen()) {
      Log::Write("Refused the window system's request to close the full-screen window");
      return;
    }
    if (window_ && window_->IsVisible())
      window_->PerformClose();
  }
  void resizeEvent(QResizeEvent* event) override { Sync(); }
  void moveEvent(QMoveEvent* event) override { Sync(); }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (!window_ || !window_->Delegate())
      return;
    // The event doesn't say which way activation went, so the widget is asked.
    if (event->type() == QEvent::ActivationChange) {
      if (isActiveWindow())
        window_->Delegate()->WindowDidBecomeKey(window_);
      else
        window_->Delegate()->WindowDidResignKey(window_);
    } else if (event->type() == QEvent::WindowStateChange) {
      // The event carries the old state and the widget already has the new one. Minimizing and
      // full screen are compared separately, because one event can change both.
      const Qt::WindowStates old_state = static_cast<QWindowStateChangeEvent*>(event)->oldState();
      const bool was_minimized = old_state & Qt::WindowMinimized;
      if (isMinimized() && !was_minimized)
        window_->Delegate()->WindowDidMiniaturize(window_);
      else if (!isMinimized() && was_minimized)
        window_->Delegate()->WindowDidDeminiaturize(window_);
      if (isFullScreen() != bool(old_state & Qt::WindowFullScreen))
        window_->native().OnFullScreenStateChanged(isFullScreen());
    }
  }
  // Keys that the keyboard grab sent here go on to the focused view; keys that no view
  // took are the window's.
  void keyPressEvent(QKeyEvent* event) override {
    if (ForwardToFocus(event) || !window_)
      return;
    Event::Native native{this, event};
    window_->KeyDown(Event(native));
  }
  void keyReleaseEvent(QKeyEvent* event) override { ForwardToFocus(event); }
  // Refusing to move the focus makes Qt deliver Tab and Backtab as ordinary key presses.
  bool focusNextPrevChild(bool next) override { return false; }

 private:
  // A key that the focused child ignores propagates up through its parents and can arrive here
  // again. forwarding_ then makes the inner call return false, so keyPressEvent gives the key to
  // the window instead of sending it down in an endless loop.
  bool ForwardToFocus(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    if (!focus || focus == this || forwarding_)
      return false;
    forwarding_ = true;
    QCoreApplication::sendEvent(focus, event);
    forwarding_ = false;
    return true;
  }

  void Sync() {
    if (window_)
      window_->native().SyncGeometry();
  }

  // Not owned; null once Orphan has run, so handlers test it before use.
  Window* window_;
  double scale_;  // the backing scale factor last told
  bool forwarding_ = false;
};

NativeWindow::NativeWindow(Window* window) : window_(window) {
  EnsureQtApplication();
  widget_ = new WindowWidget(window);
  widget_->setAttribute(Qt::WA_QuitOnClose, false);
}

// The widget is orphaned before it is hidden, since hiding can send events that would otherwise
// reach a window in the middle of its destruction. deleteLater lets this run from inside one of
// the widget's own handlers.
NativeWindow::~NativeWindow() {
  if (!widget_ || !QCoreApplication::instance())
    return;
  static_cast<WindowWidget*>(widget_.data())->Orphan();
  widget_->releaseKeyboard();
  widget_->hide();
  widget_->deleteLater();
}

void NativeWindow::ApplyFlags() {
  const Qt::WindowFlags flags = FlagsFor(window_->StyleMask(), window_->Level(), IsFullScreen());
  if (flags == widget_->windowFlags())
    return;
  // A shown window changes its flags in place: hidden and shown again at once, the kiosk
  // window entering full screen was seen left unmapped and unmanaged by a window manager.
  if (widget_->isVisible()) {
    // overrideWindowFlags only records the flags in the widget; the call on the window handle is
    // what makes them take effect.
    widget_->overrideWindowFlags(flags);
    widget_->windowHandle()->setFlags(flags);
    return;
  }
  // On a hidden widget this can replace the window handle, which loses the transient parent, so
  // that is set again.
  widget_->setWindowFlags(flags);
  if (parent_)
    ApplyParent();
}

void NativeWindow::SetParentWindow(QWidget* parent, bool modal) {
  parent_ = parent;
  widget_->setWindowModality(parent && modal ? Qt::WindowModal : Qt::NonModal);
  ApplyParent();
}

void NativeWindow::ApplyParent() {
  widget_->winId();  // makes the window handle
  QWindow* parent = nullptr;
  if (parent_) {
    // The parent needs a handle too: windowHandle() is null until a native window has been made.
    parent_->winId();
    parent = parent_->windowHandle();
  }
  widget_->windowHandle()->setTransientParent(parent);
}

// The flags are set before the show call because Qt may send the state change from inside it. In
// that case OnFullScreenStateChanged has already ended the transition, and the check at the end
// does nothing, so the delegate hears of the end once.
void NativeWindow::ToggleFullScreen() {
  WindowDelegate* delegate = window_->Delegate();
  full_screen_transition_ = true;
  toggled_full_screen_ = !toggled_full_screen_;
  if (toggled_full_screen_) {
    if (delegate)
      delegate->WindowWillEnterFullScreen(window_);
    widget_->showFullScreen();
  } else {
    if (delegate)
      delegate->WindowWillExitFullScreen(window_);
    widget_->showNormal();
  }
  // Without a window-system state change the transition ends at once.
  if (full_screen_transition_ && widget_->isFullScreen() == toggled_full_screen_)
    OnFullScreenStateChanged(toggled_full_screen_);
}

void NativeWindow::OnFullScreenStateChanged(bool full_screen) {
  // Kiosk mode also changes the widget's full-screen state, but with no transition open it is
  // ignored here. So is a late report of a state that a second toggle has since reversed.
  if (!full_screen_transition_ || full_screen != toggled_full_screen_)
    return;
  full_screen_transition_ = false;
  WindowDelegate* delegate = window_->Delegate();
  if (!delegate)
    return;
  if (full_screen)
    delegate->WindowDidEnterFullScreen(window_);
  else
    delegate->WindowDidExitFullScreen(window_);
}

bool NativeWindow::StartSystemMove() {
  return widget_->windowHandle() && widget_->windowHandle()->startSystemMove();
}

// A hidden widget may get its resize and move events only later, so the change is reported now;
// those events then find no difference.
void NativeWindow::SetContentGeometry(const QRect& rect) {
  widget_->setGeometry(rect);
  SyncGeometry();
}

// The new geometry is stored before anything is called, so a delegate that moves or resizes the
// window from its callback doesn't cause the same change to be reported twice. The first call,
// with a null last geometry, sizes the content view but tells the delegate nothing. Afterwards,
// going from 800x600 at (10, 10) to 800x600 at (50, 10) gives WindowDidMove alone.
void NativeWindow::SyncGeometry() {
  const QRect geometry = widget_->geometry();
  const QRect last = last_geometry_;
  last_geometry_ = geometry;
  View* content = window_->ContentView();
  if (content && geometry.size() != last.size())
    content->SetFrame({0, 0, double(geometry.width()), double(geometry.height())});
  WindowDelegate* delegate = window_->Delegate();
  if (!delegate || last.isNull())
    return;
  if (geometry.size() != last.size())
    delegate->WindowDidResize(window_);
  if (geometry.topLeft() != last.topLeft())
    delegate->WindowDidMove(window_);
}

QMargins NativeWindow::FrameMargins() const {
  if (!(window_->StyleMask() & kWindowStyleMaskTitled) || IsFullScreen() ||
      !widget_->windowHandle())
    return {};
  return widget_->windowHandle()->frameMargins();
}

void NativeWindow::EnterFullScreen(const Screen& screen, unsigned presentation_options) {
  // Must come before ApplyFlags, which picks the kiosk flags by whether saved_ is set, and before
  // the geometry changes.
  saved_ = SavedState{widget_->geometry(), presentation_options};
  ApplyFlags();
  // Puts the widget on the target screen first, so that it fills that one.
  widget_->setGeometry(ScreenNamed(screen.Name())->geometry());
  widget_->showFullScreen();
  widget_->raise();
  SyncGeometry();
}

unsigned NativeWindow::ExitFullScreen() {
  if (!saved_)
    return 0;
  // Copied out and cleared first, so that ApplyFlags sees the kiosk mode as over. The geometry is
  // restored after showNormal, when the window is no longer full screen.
  const SavedState saved = *saved_;
  saved_.reset();
  ApplyFlags();
  widget_->showNormal();
  SetContentGeometry(saved.geometry);
  return saved.presentation_options;
}

}  // namespace platform::qt
