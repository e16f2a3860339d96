#ifndef PLATFORM_WINDOW_DELEGATE_H_
#define PLATFORM_WINDOW_DELEGATE_H_

namespace platform {

class View;
class Window;

// What a window tells its delegate (NSWindowDelegate). Called on the main thread; every
// method has a default.
class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;

  // A close was asked for (PerformClose, or the window system's close button); false keeps
  // the window open. Default: true.
  virtual bool WindowShouldClose(Window* window) { return true; }
  // The window is about to close.
  virtual void WindowWillClose(Window* window) {}
  virtual void WindowDidResize(Window* window) {}
  virtual void WindowDidMove(Window* window) {}
  // The window became, or stopped being, the one that receives key events.
  virtual void WindowDidBecomeKey(Window* window) {}
  virtual void WindowDidResignKey(Window* window) {}
  virtual void WindowDidMiniaturize(Window* window) {}
  virtual void WindowDidDeminiaturize(Window* window) {}
  // The start and the end of a Window::ToggleFullScreen transition.
  virtual void WindowWillEnterFullScreen(Window* window) {}
  virtual void WindowDidEnterFullScreen(Window* window) {}
  virtual void WindowWillExitFullScreen(Window* window) {}
  virtual void WindowDidExitFullScreen(Window* window) {}
  // The keyboard focus moved from `previous` to `current` (either may be null), by
  // MakeFirstResponder or by the user.
  virtual void WindowDidChangeFirstResponder(Window* window, View* previous, View* current) {}
};

}  // namespace platform

#endif  // PLATFORM_WINDOW_DELEGATE_H_
