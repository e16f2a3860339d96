#ifndef CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_

#include "include/views/cef_panel_delegate.h"

class CefWindow;

// What a window asks and tells the application. The Is / Can / Get answers are read when the
// window is made. UI thread; every method has a default.
class CefWindowDelegate : public CefPanelDelegate {
 public:
  // The window exists (called from inside CreateTopLevelWindow); it is hidden.
  virtual void OnWindowCreated(CefRefPtr<CefWindow> window) {}
  // The window is about to close.
  virtual void OnWindowClosing(CefRefPtr<CefWindow> window) {}
  // The window has closed; its views have left it. The last call for it.
  virtual void OnWindowDestroyed(CefRefPtr<CefWindow> window) {}
  // The window became the active one, or stopped being it.
  virtual void OnWindowActivationChanged(CefRefPtr<CefWindow> window, bool active) {}
  // The window moved or changed its size; `new_bounds` as CefWindow's bounds.
  virtual void OnWindowBoundsChanged(CefRefPtr<CefWindow> window, const CefRect& new_bounds) {}
  // A full-screen transition starts (`is_completed` false) or has ended (true).
  virtual void OnWindowFullscreenTransition(CefRefPtr<CefWindow> window, bool is_completed) {}

  // The window this one belongs to (it stays above it), or null. `is_menu` makes the window
  // a menu of its parent; `can_activate_menu` lets such a menu take the keyboard focus.
  virtual CefRefPtr<CefWindow> GetParentWindow(CefRefPtr<CefWindow> window, bool* is_menu,
                                               bool* can_activate_menu) {
    return nullptr;
  }
  // With a parent: the window takes the parent's input while it is shown.
  virtual bool IsWindowModalDialog(CefRefPtr<CefWindow> window) { return false; }
  // Where the window opens (CefWindow's bounds); empty for its preferred size in the middle
  // of the primary display.
  virtual CefRect GetInitialBounds(CefRefPtr<CefWindow> window) { return CefRect(); }
  // How the first Show shows it.
  virtual cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow> window) {
    return CEF_SHOW_STATE_NORMAL;
  }
  // A window without the window system's frame and title bar.
  virtual bool IsFrameless(CefRefPtr<CefWindow> window) { return false; }
  // Whether a frameless window keeps the window system's buttons; Linux window systems
  // draw none on a frameless window.
  virtual bool WithStandardWindowButtons(CefRefPtr<CefWindow> window) { return !IsFrameless(window); }
  // The height of a custom title bar; true when `titlebar_height` was set. Linux window
  // systems size their own title bars.
  virtual bool GetTitlebarHeight(CefRefPtr<CefWindow> window, float* titlebar_height) {
    return false;
  }
  // Whether a click that activates the window also reaches its views; on Linux it always
  // does.
  virtual bool AcceptsFirstMouse(CefRefPtr<CefWindow> window) { return false; }
  virtual bool CanResize(CefRefPtr<CefWindow> window) { return true; }
  virtual bool CanMaximize(CefRefPtr<CefWindow> window) { return true; }
  virtual bool CanMinimize(CefRefPtr<CefWindow> window) { return true; }
  // A close was asked for (Close, or the window system's close button); false keeps the
  // window open.
  virtual bool CanClose(CefRefPtr<CefWindow> window) { return true; }

  // An accelerator of CefWindow::SetAccelerator was pressed; true when it was handled (the
  // key then goes nowhere else).
  virtual bool OnAccelerator(CefRefPtr<CefWindow> window, int command_id) { return false; }
  // A key event of the window, after the high-priority accelerators and before the view with
  // the keyboard focus; true keeps it from that view.
  virtual bool OnKeyEvent(CefRefPtr<CefWindow> window, const CefKeyEvent& event) {
    return false;
  }
  // The window system's theme changed; `chrome_theme` is always false here.
  virtual void OnThemeColorsChanged(CefRefPtr<CefWindow> window, bool chrome_theme) {}
};

#endif  // CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_
