#ifndef CEF_INCLUDE_VIEWS_CEF_OVERLAY_CONTROLLER_H_
#define CEF_INCLUDE_VIEWS_CEF_OVERLAY_CONTROLLER_H_

#include "include/cef_base.h"

class CefView;

// A view floating over a window's children (CefWindow::AddOverlayView). Docked to a corner
// it stays there, its insets away from the window's edges, whatever the window's size;
// with custom docking it stays at its bounds. Bounds are in window coordinates. After
// Destroy the overlay is gone and every call does nothing. UI thread.
class CefOverlayController : public virtual CefBaseRefCounted {
 public:
  // False once destroyed or once its window has closed.
  virtual bool IsValid() = 0;
  // Takes the view out of the window.
  virtual void Destroy() = 0;

  // Docked, only the size of `bounds` counts.
  virtual void SetBounds(const CefRect& bounds) = 0;
  virtual CefRect GetBounds() = 0;
  virtual void SetSize(const CefSize& size) = 0;
  // Takes the view's preferred size.
  virtual void SizeToPreferredSize() = 0;
  // The distances from the window's edges of a docked overlay.
  virtual void SetInsets(const CefInsets& insets) = 0;

  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_OVERLAY_CONTROLLER_H_
