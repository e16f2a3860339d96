// The parts of a browser built by other units: its surface (the windowed view or the
// windowless painter, with input and focus) and its request interceptor.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/context.h"
#include "libcef/network/request_interceptor.h"
#include "libcef/view/browser_surface.h"
#include "libcef/view/browser_view.h"
#include "libcef/view/windowless_view.h"

namespace cef_internal {

void BrowserHostImpl::CreateParts() {
  // As CEF does, --enable-media-stream grants capture without asking the permission handler.
  interceptor_ = std::make_unique<RequestInterceptor>(
      this, history_, Context::Get().GlobalCommandLine()->HasSwitch("enable-media-stream"));
  sessions_->AddAgent(interceptor_.get());
  if (windowless_) {
    surface_ = std::make_unique<WindowlessView>(this);
  } else {
    surface_ = std::make_unique<BrowserView>(
        this, static_cast<platform::View*>(params_.window_info.parent_view),
        params_.window_info.bounds);
  }
  sessions_->AddAgent(surface_.get());
}

CefWindowHandle BrowserHostImpl::GetWindowHandle() {
  // The framework's own close finds the window through the handle, also a windowless one's.
  if (windowless_)
    return params_.window_info.parent_view;
  return surface_ ? surface_->view() : nullptr;
}

// The calls below go to the surface on the UI thread.
#define FORWARD_TO_SURFACE(call)                              \
  OnUi([=, this, self = CefRefPtr<BrowserHostImpl>(this)] { \
    if (surface_)                                             \
      surface_->call;                                         \
  })

void BrowserHostImpl::SetFocus(bool focus) {
  FORWARD_TO_SURFACE(SetFocus(focus));
}

void BrowserHostImpl::WasResized() {
  FORWARD_TO_SURFACE(WasResized());
}

void BrowserHostImpl::WasHidden(bool hidden) {
  FORWARD_TO_SURFACE(WasHidden(hidden));
}

void BrowserHostImpl::NotifyScreenInfoChanged() {
  FORWARD_TO_SURFACE(NotifyScreenInfoChanged());
}

void BrowserHostImpl::Invalidate(cef_paint_element_type_t type) {
  FORWARD_TO_SURFACE(Invalidate(type));
}

void BrowserHostImpl::SendKeyEvent(const CefKeyEvent& event) {
  FORWARD_TO_SURFACE(SendKeyEvent(event));
}

void BrowserHostImpl::SendMouseClickEvent(const CefMouseEvent& event,
                                          cef_mouse_button_type_t type,
                                          bool mouse_up,
                                          int click_count) {
  FORWARD_TO_SURFACE(SendMouseClickEvent(event, type, mouse_up, click_count));
}

void BrowserHostImpl::SendMouseMoveEvent(const CefMouseEvent& event, bool mouse_leave) {
  FORWARD_TO_SURFACE(SendMouseMoveEvent(event, mouse_leave));
}

void BrowserHostImpl::SendMouseWheelEvent(const CefMouseEvent& event, int delta_x, int delta_y) {
  FORWARD_TO_SURFACE(SendMouseWheelEvent(event, delta_x, delta_y));
}

void BrowserHostImpl::SendTouchEvent(const CefTouchEvent& event) {
  FORWARD_TO_SURFACE(SendTouchEvent(event));
}

// The engine shows the composition in the page's own style: underlines have no place to go.
void BrowserHostImpl::ImeSetComposition(const CefString& text,
                                        const std::vector<CefCompositionUnderline>& underlines,
                                        const CefRange& replacement_range,
                                        const CefRange& selection_range) {
  FORWARD_TO_SURFACE(ImeSetComposition(text, replacement_range, selection_range));
}

// The engine puts the caret after inserted text: the cursor position has no place to go.
void BrowserHostImpl::ImeCommitText(const CefString& text,
                                    const CefRange& replacement_range,
                                    int relative_cursor_pos) {
  FORWARD_TO_SURFACE(ImeCommitText(text, replacement_range));
}

void BrowserHostImpl::ImeFinishComposingText(bool keep_selection) {
  FORWARD_TO_SURFACE(ImeFinishComposingText());
}

void BrowserHostImpl::ImeCancelComposition() {
  FORWARD_TO_SURFACE(ImeCancelComposition());
}

void BrowserHostImpl::DragTargetDragEnter(CefRefPtr<CefDragData> drag_data,
                                          const CefMouseEvent& event,
                                          cef_drag_operations_mask_t allowed_ops) {
  FORWARD_TO_SURFACE(DragTargetDragEnter(drag_data, event, allowed_ops));
}

void BrowserHostImpl::DragTargetDragOver(const CefMouseEvent& event,
                                         cef_drag_operations_mask_t allowed_ops) {
  FORWARD_TO_SURFACE(DragTargetDragOver(event, allowed_ops));
}

void BrowserHostImpl::DragTargetDragLeave() {
  FORWARD_TO_SURFACE(DragTargetDragLeave());
}

void BrowserHostImpl::DragTargetDrop(const CefMouseEvent& event) {
  FORWARD_TO_SURFACE(DragTargetDrop(event));
}

void BrowserHostImpl::DragSourceEndedAt(int x, int y, cef_drag_operations_mask_t op) {
  FORWARD_TO_SURFACE(DragSourceEndedAt(x, y, op));
}

void BrowserHostImpl::DragSourceSystemDragEnded() {
  FORWARD_TO_SURFACE(DragSourceSystemDragEnded());
}

#undef FORWARD_TO_SURFACE

}  // namespace cef_internal
