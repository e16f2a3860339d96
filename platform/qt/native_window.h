#ifndef PLATFORM_QT_NATIVE_WINDOW_H_
#define PLATFORM_QT_NATIVE_WINDOW_H_

#include <optional>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/screen.h"

namespace platform {

class Window;

namespace qt {

// The top-level widget of one window and what the window system tells about it.
class NativeWindow {
 public:
  explicit NativeWindow(Window* window);
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  ~NativeWindow();

  QWidget* widget() const { return widget_; }

  // Applies the window's style mask and level as window flags, keeping it shown if it was.
  void ApplyFlags();
  // Moves the content to `rect` (Qt screen coordinates) and reports what changed.
  void SetContentGeometry(const QRect& rect);
  // Reports a changed size or position to the window and its delegate.
  void SyncGeometry();
  // The decorations around the content: left, top, right, bottom.
  QMargins FrameMargins() const;

  // The window system's full screen (Window::ToggleFullScreen), telling the delegate.
  void ToggleFullScreen();
  bool InToggledFullScreen() const { return toggled_full_screen_; }
  // Makes `parent` the window's transient parent (null for none), modal or not.
  void SetParentWindow(QWidget* parent, bool modal);
  // Lets the window system move the window with the pointer; false where it cannot.
  bool StartSystemMove();

  // Kiosk: a frameless window over `screen` above all others. Remembers the flags, the
  // geometry and `presentation_options` to give back.
  void EnterFullScreen(const Screen& screen, unsigned presentation_options);
  // Restores what EnterFullScreen changed; returns the presentation options it kept.
  unsigned ExitFullScreen();
  bool IsFullScreen() const { return saved_.has_value(); }

 private:
  struct SavedState {
    QRect geometry;
    unsigned presentation_options;
  };

  // The window's handle on the window system exists; its transient parent is set again.
  void ApplyParent();
  // The widget's full-screen state changed; ends a ToggleFullScreen transition.
  void OnFullScreenStateChanged(bool full_screen);

  friend class WindowWidget;

  Window* window_;
  QPointer<QWidget> widget_;
  QPointer<QWidget> parent_;
  QRect last_geometry_;
  std::optional<SavedState> saved_;
  bool toggled_full_screen_ = false;
  bool full_screen_transition_ = false;
};

}  // namespace qt
}  // namespace platform

#endif  // PLATFORM_QT_NATIVE_WINDOW_H_
