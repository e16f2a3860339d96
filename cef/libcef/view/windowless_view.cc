/*
 * Connects a browser without a window to its client's render handler. The handler's view rect and
 * screen info become the screencast's viewport, at construction and again whenever the client
 * reports a change; frames come back through OnFrame and go on to the handler's OnPaint. The last
 * frame is kept so that Invalidate can paint without waiting for a new one, and drag calls are
 * passed to drag_.
 */
#include "libcef/view/windowless_view.h"

#include <algorithm>

#include "include/cef_render_handler.h"
#include "libcef/view/screencast.h"

namespace cef_internal {

namespace {

CefRefPtr<CefRenderHandler> RenderHandlerOf(BrowserInternal* browser) {
  CefRefPtr<CefClient> client = browser->client();
  return client ? client->GetRenderHandler() : nullptr;
}

}  // namespace

WindowlessView::WindowlessView(BrowserInternal* browser)
    : BrowserSurface(browser, true), drag_(browser, &input()) {
  // The base and drag_ are ready by now, and a virtual call in a constructor body reaches this
  // class's own CurrentViewport.
  screencast().SetViewport(CurrentViewport());
}

WindowlessView::~WindowlessView() = default;

void WindowlessView::WasResized() {
  screencast().SetViewport(CurrentViewport());
}

void WindowlessView::WasHidden(bool hidden) {
  hidden_ = hidden;
  screencast().SetPaused(hidden);
}

void WindowlessView::NotifyScreenInfoChanged() {
  screencast().SetViewport(CurrentViewport());
}

void WindowlessView::Invalidate(cef_paint_element_type_t type) {
  if (type == PET_VIEW && !hidden_ && !last_frame_.IsEmpty())
    Paint(last_frame_);
}

void WindowlessView::DragTargetDragEnter(CefRefPtr<CefDragData> drag_data,
                                         const CefMouseEvent& event,
                                         cef_drag_operations_mask_t allowed_ops) {
  drag_.Enter(drag_data, event, allowed_ops);
}

void WindowlessView::DragTargetDragOver(const CefMouseEvent& event,
                                        cef_drag_operations_mask_t allowed_ops) {
  drag_.Over(event, allowed_ops);
}

void WindowlessView::DragTargetDragLeave() {
  drag_.Leave();
}

void WindowlessView::DragTargetDrop(const CefMouseEvent& event) {
  drag_.Drop(event);
}

void WindowlessView::DragSourceEndedAt(int x, int y, cef_drag_operations_mask_t op) {
  drag_.SourceEndedAt(x, y);
}

void WindowlessView::DragSourceSystemDragEnded() {
  drag_.SourceSystemDragEnded();
}

void WindowlessView::OnPageDragStarted(const cef_engine::protocol::input::DragData& data) {
  drag_.OnPageDragStarted(data);
}

Viewport WindowlessView::CurrentViewport() {
  Viewport viewport;
  CefRefPtr<CefRenderHandler> handler = RenderHandlerOf(browser());
  if (!handler)
    return viewport;
  CefRect rect;
  handler->GetViewRect(browser()->browser(), rect);
  // An empty rect would give a page without area, so each side is at least 1: 0x600 becomes 1x600.
  viewport.width = std::max(1, rect.width);
  viewport.height = std::max(1, rect.height);
  CefScreenInfo screen_info;
  // The scale stays at Viewport's default when the handler gives no screen info or a factor of 0.
  if (handler->GetScreenInfo(browser()->browser(), screen_info) &&
      screen_info.device_scale_factor > 0)
    viewport.scale = screen_info.device_scale_factor;
  return viewport;
}

void WindowlessView::OnFrame(const platform::Image& frame) {
  // Kept even while hidden, so that Invalidate has the newest frame once the view is shown again.
  last_frame_ = frame;
  if (!hidden_)
    Paint(frame);
}

void WindowlessView::Paint(const platform::Image& frame) {
  CefRefPtr<CefRenderHandler> handler = RenderHandlerOf(browser());
  if (!handler || !browser()->IsValid())
    return;
  // The whole frame is reported as dirty, since no changed area is known here.
  const CefRenderHandler::RectList dirty{CefRect(0, 0, frame.Width(), frame.Height())};
  handler->OnPaint(browser()->browser(), PET_VIEW, dirty, frame.Data(), frame.Width(),
                   frame.Height());
}

}  // namespace cef_internal
