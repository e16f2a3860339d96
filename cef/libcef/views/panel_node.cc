/*
 * Keeps a panel's list of children in step with the platform's subviews and works out where the
 * children go. Adding or removing a child changes the list, the child's parent pointer and the
 * platform view together, then invalidates the layout, which runs later through LayoutChildren.
 * Delegates are called in the middle of these steps and may change the tree, so the code holds
 * references and looks children up again.
 */
#include "libcef/views/panel_node.h"

#include <algorithm>

#include "libcef/views/box_layout_impl.h"
#include "libcef/views/window_impl.h"

namespace cef_internal {

PanelNode::~PanelNode() {
  // SetBoxLayout hands out references to the layout, so it can outlive the panel it was built with
  // a pointer to.
  if (box_layout_)
    box_layout_->Detach();
  // Children held elsewhere live on, and window() would climb through a dangling parent pointer.
  for (const CefRefPtr<CefView>& child : children_)
    Of(child.get())->set_parent(nullptr);
}

void PanelNode::AddChild(CefRefPtr<CefView> view, int index) {
  ViewNode* child = Of(view.get());
  // Refuses null, the panel itself and a window, which is a root that is its own window().
  if (!child || child == this || child->window() == child)
    return;
  // The old place is given up before the index is clamped, so `index` counts the children without
  // the view. Moving A to 2 in A, B, C leaves B, C and then gives B, C, A.
  if (PanelNode* former = child->parent())
    former->RemoveChild(view.get());
  index = std::clamp(index, 0, static_cast<int>(children_.size()));
  children_.insert(children_.begin() + index, view);
  child->set_parent(this);
  children_host()->AddSubview(child->view()->shared_from_this());
  // Needs the superview set just above, because the conversion uses the parent's height.
  child->ApplyBounds();
  InvalidateLayout();
  if (window())
    child->NotifyWindowChanged(true);
}

void PanelNode::RemoveChild(CefView* view) {
  const auto found = std::find(children_.begin(), children_.end(), view);
  if (found == children_.end())
    return;
  // The list may hold the last reference, and `child` is still used after the erase.
  const CefRefPtr<CefView> keep = *found;
  ViewNode* child = Of(view);
  // Told while still attached, so the delegate can still reach the window from the view.
  if (window())
    child->NotifyWindowChanged(false);
  // The calls above may have taken it out already.
  const auto still = std::find(children_.begin(), children_.end(), view);
  if (still == children_.end())
    return;
  children_.erase(still);
  Detach(*child);
  InvalidateLayout();
}

void PanelNode::RemoveAllChildren() {
  // Reads the list afresh on each turn, since a delegate called by RemoveChild may change it.
  while (!children_.empty())
    RemoveChild(children_.back().get());
}

bool PanelNode::HasChild(CefView* view) const {
  return std::find(children_.begin(), children_.end(), view) != children_.end();
}

CefRefPtr<CefBoxLayout> PanelNode::SetBoxLayout(const CefBoxLayoutSettings& settings) {
  if (box_layout_)
    box_layout_->Detach();
  box_layout_ = new BoxLayoutImpl(this, settings);
  InvalidateLayout();
  return box_layout_;
}

void PanelNode::ForEachChild(const std::function<void(ViewNode& child)>& visit) {
  // A copy, because `visit` may add or remove children; its references also keep each child alive
  // until visited.
  const std::vector<CefRefPtr<CefView>> children = children_;
  for (const CefRefPtr<CefView>& child : children)
    visit(*Of(child.get()));
}

CefSize PanelNode::ContentPreferredSize() {
  std::vector<CefSize> preferred;
  for (ViewNode* child : VisibleChildren())
    preferred.push_back(child->PreferredSize());
  CefSize size;
  if (box_layout_) {
    const CefBoxLayoutSettings& settings = box_layout_->settings();
    size = PreferredBoxSize(settings.horizontal, settings.between_child_spacing, preferred);
  } else {
    // Without a box layout the children share one area, so the largest width and height count
    // separately: 100x20 and 60x40 need 100x40, and insets of 5 on each side make that 110x50.
    for (const CefSize& child : preferred)
      size.Set(std::max(size.width, child.width), std::max(size.height, child.height));
  }
  const CefInsets& insets = this->insets();
  return CefSize(size.width + insets.left + insets.right, size.height + insets.top + insets.bottom);
}

void PanelNode::LayoutChildren() {
  const std::vector<ViewNode*> children = VisibleChildren();
  const CefRect area = ContentArea();
  if (!box_layout_) {
    for (ViewNode* child : children)
      child->set_bounds(area);
    return;
  }
  std::vector<BoxChild> boxes;
  for (ViewNode* child : children)
    boxes.push_back({child->PreferredSize(), box_layout_->FlexOf(child->cef_view())});
  const CefBoxLayoutSettings& settings = box_layout_->settings();
  // One rectangle for each box, in the same order, which the loop below relies on.
  const std::vector<CefRect> rects =
      LayOutBox(area, settings.horizontal, settings.between_child_spacing, boxes);
  for (size_t i = 0; i < children.size(); ++i)
    children[i]->set_bounds(rects[i]);
}

std::vector<ViewNode*> PanelNode::VisibleChildren() {
  std::vector<ViewNode*> visible;
  for (const CefRefPtr<CefView>& child : children_) {
    ViewNode* node = Of(child.get());
    if (node->visible())
      visible.push_back(node);
  }
  return visible;
}

CefRect PanelNode::ContentArea() {
  const CefInsets& insets = this->insets();
  return CefRect(insets.left, insets.top,
                 std::max(0, bounds().width - insets.left - insets.right),
                 std::max(0, bounds().height - insets.top - insets.bottom));
}

void PanelNode::Detach(ViewNode& child) {
  child.set_parent(nullptr);
  child.view()->RemoveFromSuperview();
  if (box_layout_)
    box_layout_->Forget(child.cef_view());
}

}  // namespace cef_internal
