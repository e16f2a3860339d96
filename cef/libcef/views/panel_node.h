#ifndef CEF_LIBCEF_VIEWS_PANEL_NODE_H_
#define CEF_LIBCEF_VIEWS_PANEL_NODE_H_

#include <vector>

#include "include/views/cef_box_layout.h"
#include "libcef/views/box_layout_impl.h"
#include "libcef/views/view_node.h"

namespace cef_internal {

// A view with children (panels and windows): keeps a reference to each and lays them out
// inside its insets, each filling it, or with its box layout. UI thread.
class PanelNode : public ViewNode {
 public:
  // Inserts `view` among the children at `index` (clamped), taking it from its former
  // panel; a child joining a window hears of it.
  void AddChild(CefRefPtr<CefView> view, int index);
  // Takes `view` out; nothing when it is not a child.
  void RemoveChild(CefView* view);
  void RemoveAllChildren();
  bool HasChild(CefView* view) const;
  size_t child_count() const { return children_.size(); }
  CefRefPtr<CefBoxLayout> SetBoxLayout(const CefBoxLayoutSettings& settings);

  // ViewNode methods:
  void ForEachChild(const std::function<void(ViewNode& child)>& visit) override;

 protected:
  using ViewNode::ViewNode;
  ~PanelNode() override;

  // The platform view that holds the children's views: the panel's own by default.
  virtual platform::View* children_host() { return view(); }

  // ViewNode methods:
  CefSize ContentPreferredSize() override;
  void LayoutChildren() override;

 private:
  // The children that take room, with their nodes.
  std::vector<ViewNode*> VisibleChildren();
  // The area inside the insets, in the panel's coordinates.
  CefRect ContentArea();
  void Detach(ViewNode& child);

  std::vector<CefRefPtr<CefView>> children_;
  CefRefPtr<BoxLayoutImpl> box_layout_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_PANEL_NODE_H_
