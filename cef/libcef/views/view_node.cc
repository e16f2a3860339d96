/*
 * Implements what views share: finding the window, keeping bounds, layout, state and
 * notifications. A view finds its window by climbing to its root, whose host window is set.
 * InvalidateLayout marks the path up to the root and asks the window for a layout, which comes
 * back down through DoLayout and set_bounds. Notifications go over a snapshot of the tree, because
 * delegates may change it.
 */
#include "libcef/views/view_node.h"

#include <vector>

#include "libcef/views/conversions.h"
#include "libcef/views/panel_node.h"
#include "libcef/views/window_impl.h"
#include "platform/control.h"
#include "platform/layer.h"

namespace cef_internal {

ViewNode* ViewNode::Of(CefView* view) {
  // A cast across: CefView and ViewNode are unrelated bases that meet in ViewImpl, so only
  // dynamic_cast gets from one to the other.
  return dynamic_cast<ViewNode*>(view);
}

ViewNode* ViewNode::OfPlatformView(const platform::View* view) {
  for (; view; view = view->Superview()) {
    if (auto* hosted = dynamic_cast<const HostedViewBase*>(view))
      return hosted->node();
  }
  return nullptr;
}

ViewNode::ViewNode(CefRefPtr<CefViewDelegate> delegate, ViewFactory make_view, bool focusable)
    : delegate_(delegate), focusable_(focusable) {
  // The derived object does not exist yet, so the factory may store the node pointer but must not
  // call its virtual methods.
  view_ = make_view(this);
  // Called again although the field is set, because a control has to be told as well.
  set_focusable(focusable);
}

ViewNode::~ViewNode() {
  view_->RemoveFromSuperview();
}

WindowImpl* ViewNode::window() const {
  // Only the root's host window is read; those of the views below it are ignored.
  const ViewNode* node = this;
  while (node->parent_)
    node = node->parent_;
  return node->host_window_;
}

CefRefPtr<CefView> ViewNode::parent_view() const {
  return parent_ ? parent_->cef_view() : nullptr;
}

CefRefPtr<CefWindow> ViewNode::cef_window() const {
  return window();
}

CefRefPtr<CefView> ViewNode::FindById(int id) {
  // Ids start as 0, so a search for 0 stops at the first view that was given no other id.
  if (id_ == id)
    return cef_view();
  CefRefPtr<CefView> found;
  // ForEachChild cannot be stopped, so the later children are passed over once one is found.
  ForEachChild([&](ViewNode& child) {
    if (!found)
      found = child.FindById(id);
  });
  return found;
}

void ViewNode::set_bounds(const CefRect& bounds) {
  // Unchanged bounds still lead to a layout when the view is marked; that is how a layout from the
  // window reaches a changed view deep in the tree.
  if (bounds == bounds_ && !needs_layout_)
    return;
  bounds_ = bounds;
  ApplyBounds();
  DoLayout();
}

CefRect ViewNode::BoundsInScreen() {
  CefPoint origin;
  if (!ConvertToWindow(origin))
    return bounds_;
  // Window bounds are in screen coordinates. A child at (10, 20) in a panel at (5, 5) has the
  // origin (15, 25), and in a window at (100, 50) it lies at (115, 75).
  const CefRect window = this->window()->bounds();
  return CefRect(window.x + origin.x, window.y + origin.y, bounds_.width, bounds_.height);
}

bool ViewNode::ConvertToWindow(CefPoint& point) {
  WindowImpl* window = this->window();
  if (!window)
    return false;
  // Stops before the window, whose own position is on the screen. An overlay's root has no parent,
  // so there the loop ends on null.
  for (const ViewNode* node = this; node && node != window; node = node->parent_) {
    point.x += node->bounds_.x;
    point.y += node->bounds_.y;
  }
  return true;
}

void ViewNode::set_insets(const CefInsets& insets) {
  insets_ = insets;
  InvalidateLayout();
}

CefSize ViewNode::PreferredSize() {
  if (delegate_) {
    const CefSize size = delegate_->GetPreferredSize(cef_view());
    // An empty size from the delegate counts as no answer.
    if (!size.IsEmpty())
      return size;
  }
  return ContentPreferredSize();
}

CefSize ViewNode::MinimumSize() {
  return delegate_ ? delegate_->GetMinimumSize(cef_view()) : CefSize();
}

void ViewNode::DoLayout() {
  const CefRefPtr<CefView> keep(cef_view());
  // Cleared first, so that an invalidation made during the layout or by the delegate is not lost.
  needs_layout_ = false;
  LayoutChildren();
  if (delegate_)
    delegate_->OnLayoutChanged(keep, bounds_);
}

void ViewNode::InvalidateLayout() {
  // The panels above are marked too; an unmarked one with unchanged bounds would return early from
  // set_bounds and never reach this view.
  for (ViewNode* node = this; node; node = node->parent_)
    node->needs_layout_ = true;
  if (WindowImpl* window = this->window())
    window->ScheduleLayout();
}

bool ViewNode::visible() const {
  return !view_->IsHidden();
}

void ViewNode::set_visible(bool visible) {
  if (visible == this->visible())
    return;
  view_->SetHidden(!visible);
  // The panel gives hidden children no room, so the others may have to move.
  if (parent_)
    parent_->InvalidateLayout();
}

void ViewNode::set_enabled(bool enabled) {
  if (auto* control = dynamic_cast<platform::Control*>(view_.get()))
    control->SetEnabled(enabled);
}

void ViewNode::set_focusable(bool focusable) {
  focusable_ = focusable;
  if (auto* control = dynamic_cast<platform::Control*>(view_.get()))
    control->SetRefusesFirstResponder(!focusable);
}

void ViewNode::RequestFocus() {
  WindowImpl* window = this->window();
  if (window && focusable_ && visible())
    window->MakeFirstResponder(view_.get());
}

void ViewNode::set_background_color(cef_color_t color) {
  // Controls take a colour themselves; other views get it through a layer, which has to be asked
  // for before it is used.
  if (auto* control = dynamic_cast<platform::Control*>(view_.get())) {
    control->SetBackgroundColor(platform::Color::FromArgb(color));
    return;
  }
  view_->SetWantsLayer(true);
  view_->GetLayer()->SetBackgroundColor(platform::Color::FromArgb(color));
}

void ViewNode::NotifyWindowChanged(bool added) {
  VisitTree([added](ViewNode& node) {
    if (node.delegate_)
      node.delegate_->OnWindowChanged(node.cef_view(), added);
  });
  // Comes after OnWindowChanged has gone to the whole tree, and not on leaving, when the window's
  // colours no longer matter.
  if (added)
    NotifyThemeChanged();
}

void ViewNode::NotifyThemeChanged() {
  VisitTree([](ViewNode& node) {
    node.ApplyTheme();
    if (node.delegate_)
      node.delegate_->OnThemeChanged(node.cef_view());
  });
}

void ViewNode::ApplyBounds() {
  const platform::View* parent_view = view_->Superview();
  // Without a superview the height is taken as 0; PanelNode::AddChild applies the bounds again
  // once there is one.
  view_->SetFrame(ToPlatformChildRect(bounds_, parent_view ? parent_view->Frame().height : 0));
}

void ViewNode::VisitTree(const std::function<void(ViewNode& node)>& visit) {
  // The tree as it is now: the calls may change it.
  std::vector<CefRefPtr<CefView>> views;
  std::function<void(ViewNode&)> collect = [&](ViewNode& node) {
    // Pushed before its children, which gives the parents-first order. The references keep views
    // alive that a callback removes.
    views.push_back(node.cef_view());
    node.ForEachChild(collect);
  };
  collect(*this);
  for (const CefRefPtr<CefView>& view : views)
    visit(*Of(view.get()));
}

}  // namespace cef_internal
