#ifndef CEF_LIBCEF_VIEWS_OVERLAY_CONTROLLER_IMPL_H_
#define CEF_LIBCEF_VIEWS_OVERLAY_CONTROLLER_IMPL_H_

#include "include/views/cef_overlay_controller.h"

namespace platform {
class View;
}

namespace cef_internal {

class ViewNode;
class WindowImpl;

// CefWindow::AddOverlayView's overlay: the view's platform view lies in `host` (the window's
// content) above the window's children. UI thread.
class OverlayControllerImpl : public CefOverlayController {
 public:
  OverlayControllerImpl(WindowImpl* window, CefRefPtr<CefView> view,
                        cef_docking_mode_t docking_mode, platform::View* host);
  OverlayControllerImpl(const OverlayControllerImpl&) = delete;
  OverlayControllerImpl& operator=(const OverlayControllerImpl&) = delete;

  // The window's size changed: a docked overlay goes back to its corner.
  void Redock();
  // Lays the view out when it asked for it.
  void LayOutIfNeeded();
  void NotifyThemeChanged();

  // CefOverlayController methods:
  bool IsValid() override { return window_ != nullptr; }
  void Destroy() override;
  void SetBounds(const CefRect& bounds) override;
  CefRect GetBounds() override;
  void SetSize(const CefSize& size) override;
  void SizeToPreferredSize() override;
  void SetInsets(const CefInsets& insets) override;
  void SetVisible(bool visible) override;
  bool IsVisible() override;

 private:
  ~OverlayControllerImpl() override = default;

  WindowImpl* window_;  // null once destroyed
  CefRefPtr<CefView> view_;
  ViewNode* node_;
  const cef_docking_mode_t docking_mode_;
  CefInsets insets_;

  IMPLEMENT_REFCOUNTING(OverlayControllerImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_OVERLAY_CONTROLLER_IMPL_H_
