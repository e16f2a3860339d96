/*
 * Joins a public CefView interface and the node that does the work in one object. Calls arrive
 * through the interface and are forwarded to the node's differently named methods, many of them
 * virtual, so a window or control changes behaviour by overriding the node's method. cef_view()
 * leads the other way, from node to interface.
 */
#ifndef CEF_LIBCEF_VIEWS_VIEW_IMPL_H_
#define CEF_LIBCEF_VIEWS_VIEW_IMPL_H_

#include "include/views/cef_browser_view.h"
#include "include/views/cef_button.h"
#include "include/views/cef_textfield.h"
#include "include/views/cef_view.h"
#include "include/views/cef_window.h"
#include "libcef/views/view_node.h"

namespace cef_internal {

// CefView's calls of a framework view `Interface` (CefView or an interface derived from it)
// over its node `Node` (ViewNode or a class derived from it). UI thread.
template <class Interface, class Node = ViewNode>
class ViewImpl : public Interface, public Node {
 public:
  // CefView methods:
  CefRefPtr<CefBrowserView> AsBrowserView() override { return nullptr; }
  // The As... methods answer null here; a class that is such a view overrides its own one, as
  // TextfieldImpl does.
  CefRefPtr<CefButton> AsButton() override { return nullptr; }
  CefRefPtr<CefTextfield> AsTextfield() override { return nullptr; }
  CefRefPtr<CefViewDelegate> GetDelegate() override { return this->delegate(); }
  // `this->` is required in these methods: Node is a template parameter, so its members are not
  // found by a plain name.
  CefRefPtr<CefWindow> GetWindow() override { return this->cef_window(); }
  int GetID() override { return this->id(); }
  void SetID(int id) override { this->set_id(id); }
  CefRefPtr<CefView> GetParentView() override { return this->parent_view(); }
  CefRefPtr<CefView> GetViewForID(int id) override { return this->FindById(id); }
  void SetBounds(const CefRect& bounds) override { this->set_bounds(bounds); }
  CefRect GetBounds() override { return this->bounds(); }
  CefRect GetBoundsInScreen() override { return this->BoundsInScreen(); }
  void SetSize(const CefSize& size) override {
    // Keeps the position: a view at (10, 20) set to 300x40 gets the bounds (10, 20, 300, 40).
    this->set_bounds(CefRect(this->bounds().x, this->bounds().y, size.width, size.height));
  }
  CefSize GetSize() override { return CefSize(this->bounds().width, this->bounds().height); }
  void SetPosition(const CefPoint& position) override {
    this->set_bounds(
        CefRect(position.x, position.y, this->bounds().width, this->bounds().height));
  }
  void SetInsets(const CefInsets& insets) override { this->set_insets(insets); }
  CefSize GetPreferredSize() override { return this->PreferredSize(); }
  // The size comes from the delegate when it has an answer, else from the content; the position
  // stays.
  void SizeToPreferredSize() override { SetSize(this->PreferredSize()); }
  // Qualified because the plain name would call this very override and recurse without end.
  void InvalidateLayout() override { Node::InvalidateLayout(); }
  void SetVisible(bool visible) override { this->set_visible(visible); }
  bool IsVisible() override { return this->visible(); }
  void SetEnabled(bool enabled) override { this->set_enabled(enabled); }
  void SetFocusable(bool focusable) override { this->set_focusable(focusable); }
  // Qualified for the same reason as InvalidateLayout.
  void RequestFocus() override { Node::RequestFocus(); }
  void SetBackgroundColor(cef_color_t color) override { this->set_background_color(color); }
  bool ConvertPointToWindow(CefPoint& point) override { return this->ConvertToWindow(point); }

  // ViewNode methods:
  CefView* cef_view() override { return this; }

 protected:
  using Node::Node;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_VIEW_IMPL_H_
