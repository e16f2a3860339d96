/*
 * Places a view above a window's content and keeps it docked to a corner. SetSize,
 * SizeToPreferredSize and SetBounds lead to Redock, which recomputes the origin from the window's
 * size and the insets unless docking is custom. window_ also tells whether the overlay still
 * exists: Destroy clears it, and from then on the methods must not touch node_, a bare pointer
 * that view_ no longer keeps alive.
 */
#include "libcef/views/overlay_controller_impl.h"

#include "libcef/views/view_node.h"
#include "libcef/views/window_impl.h"

namespace cef_internal {

OverlayControllerImpl::OverlayControllerImpl(WindowImpl* window, CefRefPtr<CefView> view,
                                             cef_docking_mode_t docking_mode,
                                             platform::View* host)
    : window_(window), view_(view), node_(ViewNode::Of(view.get())), docking_mode_(docking_mode) {
  node_->set_host_window(window);
  node_->set_visible(false);
  host->AddSubview(node_->view()->shared_from_this());
  node_->ApplyBounds();
  // This ends in Redock, so a docked overlay has its corner from the start.
  if (docking_mode_ != CEF_DOCKING_MODE_CUSTOM)
    SizeToPreferredSize();
}

void OverlayControllerImpl::Redock() {
  if (!window_ || docking_mode_ == CEF_DOCKING_MODE_CUSTOM)
    return;
  const CefRect& own = node_->bounds();
  const CefRect& window = window_->bounds();
  const bool left = docking_mode_ == CEF_DOCKING_MODE_TOP_LEFT ||
                    docking_mode_ == CEF_DOCKING_MODE_BOTTOM_LEFT;
  const bool top = docking_mode_ == CEF_DOCKING_MODE_TOP_LEFT ||
                   docking_mode_ == CEF_DOCKING_MODE_TOP_RIGHT;
  // In a window 800 wide, an overlay 200 wide with a right inset of 10 gets x 590. The node's
  // bounds are set directly, as SetBounds would call Redock again.
  node_->set_bounds(CefRect(left ? insets_.left : window.width - insets_.right - own.width,
                            top ? insets_.top : window.height - insets_.bottom - own.height,
                            own.width, own.height));
}

void OverlayControllerImpl::LayOutIfNeeded() {
  if (window_ && node_->needs_layout())
    node_->DoLayout();
}

void OverlayControllerImpl::NotifyThemeChanged() {
  if (window_)
    node_->NotifyThemeChanged();
}

void OverlayControllerImpl::Destroy() {
  if (!window_)
    return;
  // ForgetOverlay may drop the last reference to this controller while its members are still
  // needed below.
  const CefRefPtr<OverlayControllerImpl> keep(this);
  node_->NotifyWindowChanged(false);
  node_->set_host_window(nullptr);
  node_->view()->RemoveFromSuperview();
  window_->ForgetOverlay(this);
  window_ = nullptr;
  view_ = nullptr;
}

void OverlayControllerImpl::SetBounds(const CefRect& bounds) {
  if (!window_)
    return;
  node_->set_bounds(bounds);
  // For a docked overlay this replaces the origin just set; only the size stays.
  Redock();
}

CefRect OverlayControllerImpl::GetBounds() {
  return window_ ? node_->bounds() : CefRect();
}

void OverlayControllerImpl::SetSize(const CefSize& size) {
  if (!window_)
    return;
  const CefRect& own = node_->bounds();
  SetBounds(CefRect(own.x, own.y, size.width, size.height));
}

void OverlayControllerImpl::SizeToPreferredSize() {
  if (window_)
    SetSize(node_->PreferredSize());
}

void OverlayControllerImpl::SetInsets(const CefInsets& insets) {
  insets_ = insets;
  Redock();
}

void OverlayControllerImpl::SetVisible(bool visible) {
  if (window_)
    node_->set_visible(visible);
}

bool OverlayControllerImpl::IsVisible() {
  return window_ && node_->visible();
}

}  // namespace cef_internal
