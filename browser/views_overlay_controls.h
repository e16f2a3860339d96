#ifndef BROWSER_VIEWS_OVERLAY_CONTROLS_H_
#define BROWSER_VIEWS_OVERLAY_CONTROLS_H_

#include <vector>

#include "include/views/cef_button_delegate.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_overlay_controller.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_panel_delegate.h"
#include "include/views/cef_window.h"

namespace client {

// The controls of a frameless Views window as overlays over its browser view: the window
// buttons (minimize, maximize or restore, close), the menu button and the location bar. UI
// thread.
class ViewsOverlayControls : public CefButtonDelegate, public CefPanelDelegate {
 public:
  // The window buttons' commands, which are their view ids in the panel.
  enum class Command { kMinimize = 1, kMaximize, kClose };

  ViewsOverlayControls(bool with_window_buttons, bool use_bottom_controls);
  ViewsOverlayControls(const ViewsOverlayControls&) = delete;
  ViewsOverlayControls& operator=(const ViewsOverlayControls&) = delete;

  // Adds the overlays to `window`: the window buttons (unless the window has its own), the
  // menu button and the location bar (the Chrome toolbar's when `is_chrome_toolbar`).
  void Initialize(CefRefPtr<CefWindow> window, CefRefPtr<CefMenuButton> menu_button,
                  CefRefPtr<CefView> location_bar, bool is_chrome_toolbar);
  // Places the location bar for the window's size (hidden below 400 wide) and updates the
  // maximize button; at every layout of the browser view.
  void UpdateControls();
  // Appends the visible overlays as regions that are not draggable.
  void UpdateDraggableRegions(std::vector<CefDraggableRegion>& window_regions);
  // Takes every overlay out of the window.
  void Destroy();

  // CefButtonDelegate methods:
  void OnButtonPressed(CefRefPtr<CefButton> button) override;

  // CefViewDelegate methods:
  void OnThemeChanged(CefRefPtr<CefView> view) override;

 private:
  ~ViewsOverlayControls() override = default;

  CefRefPtr<CefLabelButton> CreateButton(Command command);
  // Gives the maximize button the label of the window's state when it changed.
  void MaybeUpdateMaximizeButton();

  CefRefPtr<CefWindow> window_;
  bool window_maximized_ = false;
  CefRefPtr<CefPanel> panel_;
  CefRefPtr<CefOverlayController> panel_controller_;
  const bool with_window_buttons_;
  const bool use_bottom_controls_;
  CefRefPtr<CefView> location_bar_;
  bool is_chrome_toolbar_ = false;
  CefRefPtr<CefOverlayController> location_controller_;
  CefRefPtr<CefOverlayController> menu_controller_;

  IMPLEMENT_REFCOUNTING(ViewsOverlayControls);
};

}  // namespace client

#endif  // BROWSER_VIEWS_OVERLAY_CONTROLS_H_
