#ifndef CEF_LIBCEF_VIEWS_VIEW_NODE_H_
#define CEF_LIBCEF_VIEWS_VIEW_NODE_H_

#include <functional>
#include <memory>
#include <optional>

#include "include/views/cef_view.h"
#include "platform/view.h"

namespace cef_internal {

class PanelNode;
class WindowImpl;

// What every view of the framework is besides its CefView interface (ViewImpl forwards the
// interface here): its platform view, its place in the tree, its bounds and its state.
// Bounds are kept in the framework's terms (parent coordinates, origin top left) and put on
// the platform view, which keeps its top edge when its parent's height changes. UI thread.
class ViewNode {
 public:
  ViewNode(const ViewNode&) = delete;
  ViewNode& operator=(const ViewNode&) = delete;

  // The node of a framework view; null for null.
  static ViewNode* Of(CefView* view);
  // The node whose platform view is `view` or holds it most closely; null when none does.
  static ViewNode* OfPlatformView(const platform::View* view);

  // The CefView this node is.
  virtual CefView* cef_view() = 0;
  platform::View* view() const { return view_.get(); }
  CefRefPtr<CefViewDelegate> delegate() const { return delegate_; }

  // The panel that holds the view; null for a root.
  PanelNode* parent() const { return parent_; }
  CefRefPtr<CefView> parent_view() const;
  void set_parent(PanelNode* parent) { parent_ = parent; }
  // The window of a root (the window itself, or the one an overlay floats over).
  void set_host_window(WindowImpl* window) { host_window_ = window; }
  // The window that holds the view, or null.
  WindowImpl* window() const;
  CefRefPtr<CefWindow> cef_window() const;

  int id() const { return id_; }
  void set_id(int id) { id_ = id; }
  // This view or the first descendant with `id` (depth first), or null.
  CefRefPtr<CefView> FindById(int id);
  // Calls `visit` for every child view; panels have children.
  virtual void ForEachChild(const std::function<void(ViewNode& child)>& visit) {}

  const CefRect& bounds() const { return bounds_; }
  // Moves the view to `bounds` and lays it out again when they changed.
  void set_bounds(const CefRect& bounds);
  virtual CefRect BoundsInScreen();
  // `point` from this view's coordinates into its window's; false outside a window.
  bool ConvertToWindow(CefPoint& point);
  const CefInsets& insets() const { return insets_; }
  void set_insets(const CefInsets& insets);

  // The delegate's preferred size, else ContentPreferredSize.
  CefSize PreferredSize();
  // The delegate's minimum size; empty for none.
  CefSize MinimumSize();
  // Lays the content out now, then tells the delegate OnLayoutChanged.
  void DoLayout();
  // Marks this view and its panels for layout and has its window laid out soon.
  void InvalidateLayout();
  bool needs_layout() const { return needs_layout_; }

  virtual bool visible() const;
  virtual void set_visible(bool visible);
  virtual void set_enabled(bool enabled);
  bool focusable() const { return focusable_; }
  virtual void set_focusable(bool focusable);
  virtual void RequestFocus();
  virtual void set_background_color(cef_color_t color);

  // The view and its descendants joined a window (`added`) or are leaving it: OnWindowChanged
  // for each, parents first, then on joining OnThemeChanged.
  void NotifyWindowChanged(bool added);
  // OnThemeChanged for the view and its descendants, parents first.
  void NotifyThemeChanged();

  // Puts the platform view at bounds() inside its parent.
  virtual void ApplyBounds();

 protected:
  // Makes the platform view of a node (HostedView<T> for some platform view T).
  using ViewFactory = std::shared_ptr<platform::View> (*)(ViewNode* node);
  template <class T>
  static std::shared_ptr<platform::View> MakeHosted(ViewNode* node);

  ViewNode(CefRefPtr<CefViewDelegate> delegate, ViewFactory make_view, bool focusable);
  // Takes the platform view out of its parent.
  virtual ~ViewNode();

  // What the view's content needs when the delegate has no answer: its current size here.
  virtual CefSize ContentPreferredSize() { return CefSize(bounds_.width, bounds_.height); }
  // Places the children (panels).
  virtual void LayoutChildren() {}
  // The theme's colours apply again to the view itself (text fields take the window's).
  virtual void ApplyTheme() {}

  // The platform put the view at `bounds`: the framework's bounds follow, nothing moves.
  void NoteBounds(const CefRect& bounds) { bounds_ = bounds; }

 private:
  void VisitTree(const std::function<void(ViewNode& node)>& visit);

  const CefRefPtr<CefViewDelegate> delegate_;
  std::shared_ptr<platform::View> view_;
  PanelNode* parent_ = nullptr;
  WindowImpl* host_window_ = nullptr;
  int id_ = 0;
  CefRect bounds_;
  CefInsets insets_;
  bool focusable_;
  bool needs_layout_ = false;
};

// The platform view of a framework view: `Base` (platform::View or a control) that knows its
// node, so that focus and platform hooks find their way back.
class HostedViewBase {
 public:
  explicit HostedViewBase(ViewNode* node) : node_(node) {}
  ViewNode* node() const { return node_; }

 private:
  ViewNode* const node_;
};

template <class Base>
class HostedView : public Base, public HostedViewBase {
 public:
  explicit HostedView(ViewNode* node) : Base(platform::Rect{}), HostedViewBase(node) {
    this->SetAutoresizingMask(platform::kViewMinYMargin);
  }

  // platform::View methods:
  bool AcceptsFirstResponder() const override { return node()->focusable(); }
};

template <class T>
std::shared_ptr<platform::View> ViewNode::MakeHosted(ViewNode* node) {
  return std::make_shared<HostedView<T>>(node);
}

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_VIEW_NODE_H_
