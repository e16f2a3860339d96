/*
 * Turns CefPanel's calls into calls of PanelNode, which owns the children and does the layout.
 * Windows reuse the same template with CefWindow as the interface, so a change here reaches both
 * panels and windows.
 */
#ifndef CEF_LIBCEF_VIEWS_PANEL_IMPL_H_
#define CEF_LIBCEF_VIEWS_PANEL_IMPL_H_

#include "include/views/cef_panel.h"
#include "libcef/views/panel_node.h"
#include "libcef/views/view_impl.h"

namespace cef_internal {

// CefPanel's calls of a framework panel `Interface` (CefPanel or CefWindow). UI thread.
template <class Interface>
class PanelImpl : public ViewImpl<Interface, PanelNode> {
 public:
  // CefPanel methods:
  CefRefPtr<CefBoxLayout> SetToBoxLayout(const CefBoxLayoutSettings& settings) override {
    return this->SetBoxLayout(settings);
  }
  void Layout() override { this->DoLayout(); }
  void AddChildView(CefRefPtr<CefView> view) override {
    // The count is taken before AddChild removes the view from its old place. Re-adding the first
    // of three children passes 3; the removal leaves two, the clamp makes it 2, and the view ends
    // up last.
    this->AddChild(view, static_cast<int>(this->child_count()));
  }
  void AddChildViewAt(CefRefPtr<CefView> view, int index) override { this->AddChild(view, index); }
  void RemoveChildView(CefRefPtr<CefView> view) override { this->RemoveChild(view.get()); }
  void RemoveAllChildViews() override { this->RemoveAllChildren(); }
  size_t GetChildViewCount() override { return this->child_count(); }

 protected:
  using ViewImpl<Interface, PanelNode>::ViewImpl;
};

// CefPanel::CreatePanel's panel.
class Panel final : public PanelImpl<CefPanel> {
 public:
  explicit Panel(CefRefPtr<CefPanelDelegate> delegate);

 private:
  ~Panel() override = default;

  IMPLEMENT_REFCOUNTING(Panel);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_PANEL_IMPL_H_
