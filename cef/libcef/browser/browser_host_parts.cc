// The parts of a browser built by other units: its surface (the windowed view or the
// windowless painter, with input and focus) and its request interceptor. Each is compiled in
// once its unit is part of the build (CEF_HAS_BROWSER_SURFACE, CEF_HAS_REQUEST_INTERCEPTOR);
// until then the browser has no view and its requests are not intercepted.
#include "libcef/browser/browser_host_impl.h"

#include "libcef/view/browser_surface.h"

#if defined(CEF_HAS_BROWSER_SURFACE)
#include "libcef/view/browser_view.h"
#include "libcef/view/windowless_view.h"
#endif
#if defined(CEF_HAS_REQUEST_INTERCEPTOR)
#include "libcef/network/request_interceptor.h"
#endif

namespace cef_internal {

void BrowserHostImpl::CreateParts() {
#if defined(CEF_HAS_REQUEST_INTERCEPTOR)
  interceptor_ = std::make_unique<RequestInterceptor>(this);
  sessions_->AddAgent(interceptor_.get());
#endif
#if defined(CEF_HAS_BROWSER_SURFACE)
  if (windowless_) {
    surface_ = std::make_unique<WindowlessView>(this);
  } else {
    surface_ = std::make_unique<BrowserView>(
        this, static_cast<platform::View*>(params_.window_info.parent_view),
        params_.window_info.bounds);
  }
  sessions_->AddAgent(surface_.get());
#endif
}

void BrowserHostImpl::NoteNavigationToInterceptor(const std::string& frame_id,
                                                  cef_transition_type_t transition) {
#if defined(CEF_HAS_REQUEST_INTERCEPTOR)
  if (interceptor_)
    static_cast<RequestInterceptor*>(interceptor_.get())->NoteNavigation(frame_id, transition);
#endif
}

CefWindowHandle BrowserHostImpl::GetWindowHandle() {
  // The framework's own close finds the window through the handle, also a windowless one's.
  if (windowless_)
    return params_.window_info.parent_view;
#if defined(CEF_HAS_BROWSER_SURFACE)
  if (surface_)
    return surface_->view();
#endif
  return nullptr;
}

// The calls below go to the surface on the UI thread.
#if defined(CEF_HAS_BROWSER_SURFACE)
#define FORWARD_TO_SURFACE(call)                     \
  OnUi([=, this, self = CefRefPtr<BrowserHostImpl>(this)] { \
    if (surface_)                                    \
      surface_->call;                                \
  })
#else
#define FORWARD_TO_SURFACE(call) (void)0
#endif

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

#undef FORWARD_TO_SURFACE

}  // namespace cef_internal
