#ifndef CEF_LIBCEF_VIEWS_WINDOW_IMPL_H_
#define CEF_LIBCEF_VIEWS_WINDOW_IMPL_H_

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "include/views/cef_window.h"
#include "libcef/views/accelerators.h"
#include "libcef/views/panel_impl.h"
#include "platform/window.h"
#include "platform/window_delegate.h"

namespace cef_internal {

class OverlayControllerImpl;

// CefWindow over a platform::Window: its children lie in a view that fills the content, its
// overlays float above that. The window keeps itself alive from creation until it has
// closed. UI thread.
class WindowImpl final : public PanelImpl<CefWindow>, public platform::WindowDelegate {
 public:
  // CefWindow::CreateTopLevelWindow.
  static CefRefPtr<CefWindow> Create(CefRefPtr<CefWindowDelegate> delegate);

  platform::Window* platform_window() const { return window_.get(); }
  // The colour set for `color_id` (SetThemeColor), if any.
  std::optional<cef_color_t> ThemeColor(int color_id) const;
  // Lays out soon the window's views and overlays that asked for it.
  void ScheduleLayout();
  // Gives `view` (in the window) the keyboard focus.
  void MakeFirstResponder(platform::View* view);
  // The overlay is gone.
  void ForgetOverlay(OverlayControllerImpl* overlay);

  // CefWindow methods:
  void Show() override;
  void ShowAsBrowserModalDialog(CefRefPtr<CefBrowserView> browser_view) override;
  void Hide() override;
  void CenterWindow(const CefSize& size) override;
  void Close() override;
  void Minimize() override;
  void Maximize() override;
  void Restore() override;
  void SetFullscreen(bool fullscreen) override;
  bool IsMinimized() override;
  bool IsMaximized() override;
  bool IsFullscreen() override;
  void SetAlwaysOnTop(bool on_top) override;
  void SetTitle(const CefString& title) override;
  void SetWindowIcon(CefRefPtr<CefImage> image) override;
  CefRefPtr<CefOverlayController> AddOverlayView(CefRefPtr<CefView> view,
                                                 cef_docking_mode_t docking_mode,
                                                 bool can_activate) override;
  CefRefPtr<CefDisplay> GetDisplay() override;
  void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override;
  void SetAccelerator(int command_id, int key_code, bool shift_pressed, bool ctrl_pressed,
                      bool alt_pressed, bool high_priority) override;
  void SetThemeColor(int color_id, cef_color_t color) override;
  void ThemeChanged() override;

  // ViewNode methods:
  bool visible() const override;
  void set_visible(bool visible) override;
  CefRect BoundsInScreen() override { return bounds(); }
  void ApplyBounds() override;

 private:
  explicit WindowImpl(CefRefPtr<CefWindowDelegate> delegate);
  ~WindowImpl() override;

  // Builds the platform window from the delegate's answers, then OnWindowCreated.
  void Init();
  void ShowInInitialState();
  // The window has closed: views and overlays leave it, OnWindowDestroyed, and the window
  // lets go of itself.
  void Destroy();
  // Window key hook: accelerators, then the delegate's OnKeyEvent.
  bool OnKey(const platform::Event& event);
  // The platform window's content moved or changed its size.
  void SyncBounds();
  void RedockOverlays();

  // ViewNode methods:
  void LayoutChildren() override;
  void ApplyTheme() override;

  // platform::WindowDelegate methods:
  bool WindowShouldClose(platform::Window* window) override;
  void WindowWillClose(platform::Window* window) override;
  void WindowDidResize(platform::Window* window) override;
  void WindowDidMove(platform::Window* window) override;
  void WindowDidBecomeKey(platform::Window* window) override;
  void WindowDidResignKey(platform::Window* window) override;
  void WindowWillEnterFullScreen(platform::Window* window) override;
  void WindowDidEnterFullScreen(platform::Window* window) override;
  void WindowWillExitFullScreen(platform::Window* window) override;
  void WindowDidExitFullScreen(platform::Window* window) override;
  void WindowDidChangeFirstResponder(platform::Window* window, platform::View* previous,
                                     platform::View* current) override;

  const CefRefPtr<CefWindowDelegate> window_delegate_;
  std::shared_ptr<platform::Window> window_;
  CefRefPtr<WindowImpl> self_;  // while the window is open
  std::vector<CefRefPtr<OverlayControllerImpl>> overlays_;
  Accelerators accelerators_;
  std::map<int, cef_color_t> theme_colors_;
  cef_show_state_t initial_show_state_ = CEF_SHOW_STATE_NORMAL;
  bool shown_ = false;
  bool layout_scheduled_ = false;
  bool closing_ = false;

  IMPLEMENT_REFCOUNTING(WindowImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_WINDOW_IMPL_H_
