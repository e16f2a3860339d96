/*
 * Runs a windowless browser by turning its render callbacks into drawing, geometry answers, drags
 * and cursor changes on a BrowserOpenGLView. A frame goes from OnPaint to the impl, which makes
 * the view's OpenGL context current, lets the renderer take the pixels and renders once. The view
 * is made before the browser, since the browser gets it as parent, and callbacks that need the
 * view check for it first. Sizes and positions cross between logical and device pixels at the
 * view's scale factor. At the end the handler is detached first, then the view and renderer go,
 * and the base class releases the browser last.
 */
#include "browser/browser_window_osr_mac.h"

#include <algorithm>
#include <memory>

#include "browser/browser_opengl_view.h"
#include "browser/osr_renderer.h"
#include "common/geometry_util.h"
#include "platform/cursor.h"
#include "platform/window.h"

namespace client {

namespace {

// The view's context current for a scope; with `swap_buffers` what was drawn shows when the
// scope ends.
class ScopedGLContext {
 public:
  // The view must have a context, as the pointer is dereferenced unchecked. The reference is only
  // borrowed, so the view has to outlive the scope.
  ScopedGLContext(BrowserOpenGLView& view, bool swap_buffers)
      : context_(*view.GetOpenGLContext()),
        swap_buffers_(swap_buffers),
        current_(context_.MakeCurrentContext()) {}
  ~ScopedGLContext() {
    platform::OpenGLContext::ClearCurrentContext();
    // A context that could not be made current has had nothing drawn into it, so it is not
    // flushed.
    if (swap_buffers_ && current_)
      context_.FlushBuffer();
  }
  // A copy would clear and flush the context a second time.
  ScopedGLContext(const ScopedGLContext&) = delete;
  ScopedGLContext& operator=(const ScopedGLContext&) = delete;

  // False where the view has no OpenGL: nothing may be drawn.
  bool IsCurrent() const { return current_; }

 private:
  platform::OpenGLContext& context_;
  const bool swap_buffers_;
  // Must stay declared after context_: members are initialized in order of declaration, and this
  // one's initializer calls context_.
  const bool current_;
};

// Windowless with `parent` as parent view, asking for GPU frames and external begin frames as
// the renderer's settings say.
void SetAsWindowless(CefWindowInfo& window_info,
                     CefWindowHandle parent,
                     const OsrRendererSettings& settings) {
  window_info.SetAsWindowless(parent);
  window_info.shared_texture_enabled = settings.shared_texture_enabled;
  window_info.external_begin_frame_enabled = settings.external_begin_frame_enabled;
}

// Frames of at most this size in both directions are not painted.
constexpr int kSmallestFrame = 2;

}  // namespace

// What the off-screen browser window owns besides the browser: the renderer and the view.
class BrowserWindowOsrMacImpl {
 public:
  BrowserWindowOsrMacImpl(BrowserWindowOsrMac& owner, const OsrRendererSettings& settings)
      : owner_(owner), renderer_(std::make_unique<OsrRenderer>(settings)) {}

  // The view forgets this window; the renderer goes with the view's context current.
  ~BrowserWindowOsrMacImpl() {
    // CreateView never ran, so there is no context to make current and no view that borrows the
    // renderer.
    if (!native_view_) {
      renderer_.reset();
      return;
    }
    // Must come before the renderer goes, because the view holds plain pointers to it and to the
    // owner.
    native_view_->Detach();
    ScopedGLContext scope(*native_view_, false);
    // Reset by hand: left to the member destructors, it would happen after `scope` has cleared the
    // context.
    renderer_.reset();
  }

  BrowserOpenGLView* view() const { return native_view_.get(); }
  OsrRenderer& renderer() const { return *renderer_; }
  bool hidden() const { return hidden_; }
  void set_hidden(bool hidden) { hidden_ = hidden; }

  // Makes the view in `parent` at `rect`, replacing any earlier one.
  void CreateView(platform::View* parent, const CefRect& rect) {
    if (native_view_) {
      // The earlier view must not keep this window or the renderer.
      native_view_->Detach();
      native_view_->ObserveBackingProperties(nullptr);
      native_view_->RemoveFromSuperview();
    }
    // A replacement view gets the same renderer, which lives as long as this object.
    native_view_ = std::make_shared<BrowserOpenGLView>(
        platform::Rect{double(rect.x), double(rect.y), double(rect.width), double(rect.height)},
        &owner_, renderer_.get());
    native_view_->SetAutoresizingMask(platform::kViewWidthSizable | platform::kViewHeightSizable);
    native_view_->SetAutoresizesSubviews(true);
    if (parent)
      parent->AddSubview(native_view_);
    // Has to follow AddSubview: the factor comes from the view's window, and without a window it
    // would be 1.
    native_view_->ResetDeviceScaleFactor();
    native_view_->ObserveBackingProperties(native_view_->GetWindow());
  }

  void OnPaint(CefRefPtr<CefBrowser> browser,
               cef_paint_element_type_t type,
               const CefRenderHandler::RectList& dirty_rects,
               const void* buffer,
               int width,
               int height) {
    // Both directions must be small for a frame to be dropped: 2 x 2 is skipped, 2 x 100 is
    // painted.
    if (!native_view_ || (width <= kSmallestFrame && height <= kSmallestFrame))
      return;
    // This is the nested call made from inside Invalidate below. The outer call's context is still
    // current, so this one opens no scope of its own and leaves the rendering to the outer call.
    if (painting_popup_) {
      // The popup frame asked for below lands in the texture before the render.
      renderer_->OnPaint(browser, type, dirty_rects, buffer, width, height);
      return;
    }
    // The swap happens when the scope ends, after Render, so a view frame and its popup show
    // together.
    ScopedGLContext scope(*native_view_, true);
    if (!scope.IsCurrent())
      return;
    renderer_->OnPaint(browser, type, dirty_rects, buffer, width, height);
    // A popup rectangle that is not empty means a popup is open over the page, and its pixels must
    // be fresh too. The flag covers just the paints that arrive before Invalidate returns; a popup
    // frame that comes on its own takes the full path and is rendered itself.
    if (type == PET_VIEW && !renderer_->popup_rect().IsEmpty()) {
      painting_popup_ = true;
      browser->GetHost()->Invalidate(PET_POPUP);
      painting_popup_ = false;
    }
    renderer_->Render();
  }

 private:
  BrowserWindowOsrMac& owner_;
  std::unique_ptr<OsrRenderer> renderer_;
  // Handed to the parent view as a shared pointer, so dropping it here need not destroy the view.
  // That is why Detach cuts its borrowed pointers first.
  std::shared_ptr<BrowserOpenGLView> native_view_;
  // What the host was last told, so that Show and Hide call WasHidden only on a change.
  bool hidden_ = false;
  // While the view frame asks for the popup frame.
  bool painting_popup_ = false;
};

BrowserWindowOsrMac::BrowserWindowOsrMac(BrowserWindow::Delegate* delegate,
                                         bool with_controls,
                                         const std::string& startup_url,
                                         const OsrRendererSettings& settings)
    : BrowserWindow(delegate),
      impl_(std::make_unique<BrowserWindowOsrMacImpl>(*this, settings)) {
  // This object serves as both delegates of the handler, the general one and the off-screen one.
  // They are detached separately, here and in the base class.
  client_handler_ = new ClientHandlerOsr(this, this, with_controls, startup_url);
}

// After this body impl_ is destroyed, and then the base class detaches the general delegate. Once
// the browser has closed the handler is already null and nothing is done here.
BrowserWindowOsrMac::~BrowserWindowOsrMac() {
  // A handler that outlives this window must not call it.
  if (client_handler_)
    osr_handler()->DetachOsrDelegate();
}

ClientHandlerOsr* BrowserWindowOsrMac::osr_handler() const {
  // The cast holds because the constructor stores a ClientHandlerOsr. The result is null once
  // OnBrowserClosed has dropped the handler.
  return static_cast<ClientHandlerOsr*>(client_handler_.get());
}

void BrowserWindowOsrMac::CreateBrowser(CefWindowHandle parent_handle,
                                        const CefRect& rect,
                                        const CefBrowserSettings& settings,
                                        CefRefPtr<CefDictionaryValue> extra_info,
                                        CefRefPtr<CefRequestContext> request_context) {
  // Comes first because the window info below takes the view as parent, and GetViewRect measures
  // it.
  impl_->CreateView(static_cast<platform::View*>(parent_handle), rect);
  CefWindowInfo window_info;
  SetAsWindowless(window_info, impl_->view(), impl_->renderer().settings());
  // The browser arrives later through OnBrowserCreated; until then browser_ is null, and Show and
  // Hide do nothing.
  CefBrowserHost::CreateBrowser(window_info, client_handler_, client_handler_->GetStartupURL(),
                                settings, extra_info, request_context);
}

void BrowserWindowOsrMac::GetPopupConfig(CefWindowHandle temp_handle,
                                         CefWindowInfo& window_info,
                                         CefRefPtr<CefClient>& client,
                                         CefBrowserSettings& settings) {
  // Uses the temporary handle as parent, since this window's own view is made only in ShowPopup.
  SetAsWindowless(window_info, temp_handle, impl_->renderer().settings());
  client = client_handler_;
}

void BrowserWindowOsrMac::ShowPopup(CefWindowHandle parent_handle,
                                    int x,
                                    int y,
                                    size_t width,
                                    size_t height) {
  impl_->CreateView(static_cast<platform::View*>(parent_handle),
                    CefRect(x, y, int(width), int(height)));
  // The browser may exist before this view does; WasResized makes the host ask GetViewRect again.
  if (browser_)
    browser_->GetHost()->WasResized();
  Show();
}

void BrowserWindowOsrMac::Show() {
  if (!browser_)
    return;
  if (impl_->hidden()) {
    // The host is told that it is visible before it gets the focus; Hide goes the opposite way and
    // takes the focus first.
    browser_->GetHost()->WasHidden(false);
    impl_->set_hidden(false);
  }
  browser_->GetHost()->SetFocus(true);
}

void BrowserWindowOsrMac::Hide() {
  if (!browser_)
    return;
  browser_->GetHost()->SetFocus(false);
  if (!impl_->hidden()) {
    browser_->GetHost()->WasHidden(true);
    impl_->set_hidden(true);
  }
}

void BrowserWindowOsrMac::SetFocus(bool focus) {
  BrowserOpenGLView* view = impl_->view();
  // Without a view, or with one outside a window, there is no first responder to set.
  if (platform::Window* window = view ? view->GetWindow() : nullptr)
    window->MakeFirstResponder(view);
}

void BrowserWindowOsrMac::SetDeviceScaleFactor(float device_scale_factor) {
  if (BrowserOpenGLView* view = impl_->view())
    view->SetDeviceScaleFactor(device_scale_factor);
}

float BrowserWindowOsrMac::GetDeviceScaleFactor() const {
  BrowserOpenGLView* view = impl_->view();
  return view ? view->GetDeviceScaleFactor() : 1.0f;
}

CefWindowHandle BrowserWindowOsrMac::GetWindowHandle() const {
  // The handle carries a platform::View pointer, the type that CreateBrowser and ShowPopup cast
  // their parent handles back to.
  return static_cast<platform::View*>(impl_->view());
}

void BrowserWindowOsrMac::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  // Stops only the off-screen callbacks. The general delegate stays attached, so OnBrowserClosed
  // can still arrive.
  osr_handler()->DetachOsrDelegate();
}

bool BrowserWindowOsrMac::GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) {
  // False makes the framework use the rectangle from GetViewRect instead.
  return false;
}

void BrowserWindowOsrMac::GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) {
  rect.x = rect.y = 0;
  BrowserOpenGLView* view = impl_->view();
  if (!view) {
    // The framework needs a rectangle that is not empty, hence 1 x 1 without a view and the lower
    // limit of 1 below.
    rect.width = rect.height = 1;
    return;
  }
  const float scale = view->GetDeviceScaleFactor();
  // Measured in device pixels and then brought back to logical ones: a view 800 wide at a scale of
  // 2 gives 1600 and then 800.
  const platform::Rect backing = view->ConvertRectToBacking(view->Bounds());
  rect.width = std::max(1, DeviceToLogical(int(backing.width), scale));
  rect.height = std::max(1, DeviceToLogical(int(backing.height), scale));
}

bool BrowserWindowOsrMac::GetScreenPoint(CefRefPtr<CefBrowser> browser,
                                         int view_x,
                                         int view_y,
                                         int& screen_x,
                                         int& screen_y) {
  BrowserOpenGLView* view = impl_->view();
  if (!view)
    return false;
  // The page's point goes to the view, then to the window (the null view), and then to the screen
  // as a rectangle of zero size.
  const platform::Point point =
      view->ConvertPointToView(view->ConvertPagePointToView(view_x, view_y), nullptr);
  const platform::Window* window = view->GetWindow();
  const platform::Rect on_screen =
      window ? window->ConvertRectToScreen({point.x, point.y, 0, 0}) : platform::Rect();
  screen_x = int(on_screen.x);
  screen_y = int(on_screen.y);
  return true;
}

bool BrowserWindowOsrMac::GetScreenInfo(CefRefPtr<CefBrowser> browser,
                                        CefScreenInfo& screen_info) {
  BrowserOpenGLView* view = impl_->view();
  if (!view)
    return false;
  CefRect view_rect;
  GetViewRect(browser, view_rect);
  screen_info.device_scale_factor = view->GetDeviceScaleFactor();
  // The view stands in for the whole screen, so screen and available area are both its rectangle,
  // with the origin at 0, 0.
  screen_info.rect = view_rect;
  screen_info.available_rect = view_rect;
  return true;
}

void BrowserWindowOsrMac::OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) {
  if (!impl_->view())
    return;
  if (!show) {
    // Cleared before the repaint is asked for; otherwise the view frame would find a popup
    // rectangle in OnPaint and request a popup frame again.
    impl_->renderer().ClearPopupRects();
    browser->GetHost()->Invalidate(PET_VIEW);
  }
  impl_->renderer().OnPopupShow(browser, show);
}

void BrowserWindowOsrMac::OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) {
  BrowserOpenGLView* view = impl_->view();
  if (view)
    impl_->renderer().OnPopupSize(browser, LogicalToDevice(rect, view->GetDeviceScaleFactor()));
}

void BrowserWindowOsrMac::OnPaint(CefRefPtr<CefBrowser> browser,
                                  cef_paint_element_type_t type,
                                  const CefRenderHandler::RectList& dirty_rects,
                                  const void* buffer,
                                  int width,
                                  int height) {
  impl_->OnPaint(browser, type, dirty_rects, buffer, width, height);
}

void BrowserWindowOsrMac::OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                                             cef_paint_element_type_t type,
                                             const CefRenderHandler::RectList& dirty_rects,
                                             const CefAcceleratedPaintInfo& info) {
  // No shared GPU surfaces here: the framework paints every frame through OnPaint.
}

bool BrowserWindowOsrMac::StartDragging(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefDragData> drag_data,
                                        cef_drag_operations_mask_t allowed_ops,
                                        int x,
                                        int y) {
  BrowserOpenGLView* view = impl_->view();
  if (!view)
    return false;
  // At the scale factor of now, which changes with the window's screen.
  return view->StartDragging(drag_data, allowed_ops, view->ConvertPagePointToView(x, y));
}

void BrowserWindowOsrMac::UpdateDragCursor(CefRefPtr<CefBrowser> browser,
                                           cef_drag_operations_mask_t operation) {
  // This is the operation the page accepts at the drag's position. It is only stored here, and the
  // view returns it from its next DraggingUpdated.
  if (BrowserOpenGLView* view = impl_->view())
    view->SetCurrentDragOp(operation);
}

void BrowserWindowOsrMac::OnImeCompositionRangeChanged(
    CefRefPtr<CefBrowser> browser,
    const CefRange& selected_range,
    const CefRenderHandler::RectList& character_bounds) {
  if (BrowserOpenGLView* view = impl_->view())
    view->ChangeCompositionRange(selected_range, character_bounds);
}

void BrowserWindowOsrMac::OnCursorChange(CefRefPtr<CefBrowser> browser,
                                         CefCursorHandle cursor,
                                         cef_cursor_type_t type,
                                         const CefCursorInfo& custom_cursor_info) {
  // Without a cursor the one now showing stays.
  if (cursor)
    static_cast<const platform::Cursor*>(cursor)->Set();
}

void BrowserWindowOsrMac::UpdateAccessibilityTree(CefRefPtr<CefValue> value) {
  // Accessibility changes go straight to the view, which owns the trees; one that comes before the
  // view exists is dropped.
  if (BrowserOpenGLView* view = impl_->view())
    view->UpdateAccessibilityTree(value);
}

void BrowserWindowOsrMac::UpdateAccessibilityLocation(CefRefPtr<CefValue> value) {
  if (BrowserOpenGLView* view = impl_->view())
    view->UpdateAccessibilityLocation(value);
}

}  // namespace client
