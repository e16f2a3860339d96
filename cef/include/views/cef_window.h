#ifndef CEF_INCLUDE_VIEWS_CEF_WINDOW_H_
#define CEF_INCLUDE_VIEWS_CEF_WINDOW_H_

#include <vector>

#include "include/cef_display.h"
#include "include/cef_image.h"
#include "include/views/cef_overlay_controller.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_window_delegate.h"

class CefBrowserView;

// A top-level window of the Views framework: a panel whose bounds are the content's
// rectangle on the screen (origin at the primary display's top left, without the window
// system's frame). It exists from CreateTopLevelWindow until it has closed
// (CefWindowDelegate::OnWindowDestroyed). UI thread.
class CefWindow : public CefPanel {
 public:
  // A new hidden window shaped by `delegate`'s answers; OnWindowCreated has run when this
  // returns. Null off the UI thread.
  static CefRefPtr<CefWindow> CreateTopLevelWindow(CefRefPtr<CefWindowDelegate> delegate);

  // Shows the window and makes it active; the first time also in its initial show state.
  virtual void Show() = 0;
  // Shows the window as a dialog that takes the input of `browser_view` (in another window)
  // while it is shown.
  virtual void ShowAsBrowserModalDialog(CefRefPtr<CefBrowserView> browser_view) = 0;
  virtual void Hide() = 0;
  // Gives the window `size` and puts it in the middle of its display's work area.
  virtual void CenterWindow(const CefSize& size) = 0;
  // Closes the window unless the delegate's CanClose refuses.
  virtual void Close() = 0;

  virtual void Minimize() = 0;
  virtual void Maximize() = 0;
  // Back from minimized or maximized.
  virtual void Restore() = 0;
  // In or out of the window system's full screen; the delegate hears the transition.
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsMinimized() = 0;
  virtual bool IsMaximized() = 0;
  virtual bool IsFullscreen() = 0;
  // Keeps the window above normal windows.
  virtual void SetAlwaysOnTop(bool on_top) = 0;

  virtual void SetTitle(const CefString& title) = 0;
  // The window system's icon of the window; null for the application's.
  virtual void SetWindowIcon(CefRefPtr<CefImage> image) = 0;

  // Floats `view` over the window's children, docked as `docking_mode` says (custom: where
  // its bounds put it); a docked view starts at its preferred size. It starts hidden. With `can_activate` false clicks on it do not
  // take the keyboard focus from the window's views.
  virtual CefRefPtr<CefOverlayController> AddOverlayView(CefRefPtr<CefView> view,
                                                         cef_docking_mode_t docking_mode,
                                                         bool can_activate) = 0;

  // The display that holds most of the window; null when there is none.
  virtual CefRefPtr<CefDisplay> GetDisplay() = 0;

  // Parts of the content (window coordinates) where a press of the left button moves the
  // window; later regions that are not draggable cut holes into earlier ones.
  virtual void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) = 0;

  // Calls the delegate's OnAccelerator with `command_id` when `key_code` (a DOM key code) is
  // pressed with exactly these of Shift, Control and Alt. High-priority accelerators act
  // before the view with the keyboard focus sees the key, others only on keys that no view
  // took.
  virtual void SetAccelerator(int command_id, int key_code, bool shift_pressed,
                              bool ctrl_pressed, bool alt_pressed, bool high_priority) = 0;

  // Sets the colour of `color_id` (cef_color_id_t) for the window's views; takes effect at
  // the next ThemeChanged.
  virtual void SetThemeColor(int color_id, cef_color_t color) = 0;
  // Applies the theme colours and tells every view's delegate OnThemeChanged.
  virtual void ThemeChanged() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_WINDOW_H_
