#ifndef CEF_LIBCEF_VIEW_WINDOWLESS_VIEW_H_
#define CEF_LIBCEF_VIEW_WINDOWLESS_VIEW_H_

#include <optional>

#include "libcef/view/browser_surface.h"
#include "libcef/view/windowless_drag.h"
#include "platform/image.h"

namespace cef_internal {

// The surface of a windowless browser: the page's viewport has the size of the client's
// CefRenderHandler::GetViewRect and its frames go to CefRenderHandler::OnPaint (PET_VIEW,
// BGRA, device pixels); input comes from the CefBrowserHost::Send*Event calls. Main thread.
class WindowlessView : public BrowserSurface {
 public:
  explicit WindowlessView(BrowserInternal* browser);
  ~WindowlessView() override;

  // BrowserSurface methods:
  // GetViewRect changed: the page's viewport follows.
  void WasResized() override;
  // While hidden no frame is painted.
  void WasHidden(bool hidden) override;
  // GetScreenInfo changed: the device scale factor follows.
  void NotifyScreenInfoChanged() override;
  // Paints the last frame again (PET_VIEW; there is no popup).
  void Invalidate(cef_paint_element_type_t type) override;
  void DragTargetDragEnter(CefRefPtr<CefDragData> drag_data, const CefMouseEvent& event,
                           cef_drag_operations_mask_t allowed_ops) override;
  void DragTargetDragOver(const CefMouseEvent& event,
                          cef_drag_operations_mask_t allowed_ops) override;
  void DragTargetDragLeave() override;
  void DragTargetDrop(const CefMouseEvent& event) override;
  void DragSourceEndedAt(int x, int y, cef_drag_operations_mask_t op) override;
  void DragSourceSystemDragEnded() override;

 protected:
  // BrowserSurface methods:
  Viewport CurrentViewport() override;
  void OnFrame(const platform::Image& frame) override;
  bool RunsPageDrags() const override { return true; }
  void OnPageDragStarted(const cef_engine::protocol::input::DragData& data) override;

 private:
  // Hands `frame` to the render handler, if the client has one.
  void Paint(const platform::Image& frame);

  bool hidden_ = false;
  platform::Image last_frame_;
  WindowlessDrag drag_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_WINDOWLESS_VIEW_H_
