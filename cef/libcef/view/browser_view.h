#ifndef CEF_LIBCEF_VIEW_BROWSER_VIEW_H_
#define CEF_LIBCEF_VIEW_BROWSER_VIEW_H_

#include <memory>

#include "include/internal/cef_types_wrappers.h"
#include "libcef/view/browser_surface.h"
#include "libcef/view/page_view.h"

namespace platform {
class View;
}

namespace cef_internal {

// The surface of a windowed browser (CefWindowInfo::SetAsChild): a platform::View inside
// the parent view that shows the page's frames, keeps the page's viewport at its own size,
// and sends its mouse, wheel and key input to the page. A drag entering it goes to the
// client's CefDragHandler::OnDragEnter first; a refused drag never reaches the page. Main
// thread.
class BrowserView : public BrowserSurface, private PageView::Delegate {
 public:
  // Makes the view a child of `parent` (may be null: the caller places view() itself) with
  // `rect` as its frame in the parent's coordinates (origin at the bottom left); it follows
  // the parent's size in width and height.
  BrowserView(BrowserInternal* browser, platform::View* parent, const CefRect& rect);
  // Takes the view out of its parent.
  ~BrowserView() override;

  // BrowserSurface methods:
  platform::View* view() override;
  // With true the view also becomes its window's first responder (key input goes to it).
  void SetFocus(bool focus) override;

 protected:
  // BrowserSurface methods:
  Viewport CurrentViewport() override;
  void OnFrame(const platform::Image& frame) override;
  void OnMainFrameNavigated() override;

 private:
  // PageView::Delegate methods:
  void OnKeyEvent(const CefKeyEvent& event, CefEventHandle os_event) override;
  void OnMouseClick(const CefMouseEvent& event, cef_mouse_button_type_t button, bool mouse_up,
                    int click_count) override;
  void OnMouseMove(const CefMouseEvent& event, bool mouse_leave) override;
  void OnMouseWheel(const CefMouseEvent& event, int delta_x, int delta_y) override;
  void OnResized() override;
  bool OnFocusRequested() override;
  void OnFocusLost() override;
  unsigned OnDrag(PageView::DragPhase phase, const platform::DraggingInfo& info,
                  const CefMouseEvent& at) override;

  const std::shared_ptr<PageView> view_;
  unsigned drag_operation_ = platform::kDragOperationNone;  // of the drag under way
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_BROWSER_VIEW_H_
