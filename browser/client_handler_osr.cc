/*
 * Relays the engine's callbacks for a windowless browser to the OsrDelegate, which does the actual
 * drawing, geometry, dragging and cursor work. Life span and cursor callbacks also go through
 * ClientHandler, in an order that differs between them. The delegate pointer is used and cleared
 * on the UI thread alone, so it needs no lock, but each callback must test it because detaching
 * can come before the last callback.
 */
#include "browser/client_handler_osr.h"

#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

namespace client {

// The delegate pointer is stored without ownership, so its object must outlive the detach.
ClientHandlerOsr::ClientHandlerOsr(Delegate* delegate,
                                   OsrDelegate* osr_delegate,
                                   bool with_controls,
                                   const std::string& startup_url)
    : ClientHandler(delegate, true, with_controls, startup_url), osr_delegate_(osr_delegate) {}

void ClientHandlerOsr::DetachOsrDelegate() {
  if (!CefCurrentlyOn(TID_UI)) {
    // The task runs this same method again on the UI thread, where the test above fails and the
    // pointer is cleared. Until then callbacks still reach the delegate, so a caller on another
    // thread must not destroy it as soon as this returns.
    CefPostTask(TID_UI, base::BindOnce(&ClientHandlerOsr::DetachOsrDelegate,
                                       CefRefPtr<ClientHandlerOsr>(this)));
    return;
  }
  osr_delegate_ = nullptr;
}

void ClientHandlerOsr::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_)
    osr_delegate_->OnAfterCreated(browser);
  ClientHandler::OnAfterCreated(browser);
}

void ClientHandlerOsr::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  // The delegate may detach itself inside this call, as BrowserWindowOsrMac does. That clears
  // osr_delegate_ at once on this thread, so nothing after this line may count on it.
  if (osr_delegate_)
    osr_delegate_->OnBeforeClose(browser);
  ClientHandler::OnBeforeClose(browser);
}

bool ClientHandlerOsr::OnCursorChange(CefRefPtr<CefBrowser> browser,
                                      CefCursorHandle cursor,
                                      cef_cursor_type_t type,
                                      const CefCursorInfo& custom_cursor_info) {
  CEF_REQUIRE_UI_THREAD();
  // The base class is asked first, the reverse of the life span callbacks. When it returns true it
  // has dealt with the change, and the delegate is not told.
  if (!ClientHandler::OnCursorChange(browser, cursor, type, custom_cursor_info) &&
      osr_delegate_)
    osr_delegate_->OnCursorChange(browser, cursor, type, custom_cursor_info);
  return true;
}

bool ClientHandlerOsr::GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect& rect) {
  CEF_REQUIRE_UI_THREAD();
  // Without a delegate the answer is false and `rect` stays as it came in.
  return osr_delegate_ && osr_delegate_->GetRootScreenRect(browser, rect);
}

void ClientHandlerOsr::GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_) {
    osr_delegate_->GetViewRect(browser, rect);
    return;
  }
  // The engine needs a view rectangle that is not empty, even when no view is left to measure.
  // Only the size is written; the origin keeps the values passed in.
  rect.width = 1;
  rect.height = 1;
}

bool ClientHandlerOsr::GetScreenPoint(CefRefPtr<CefBrowser> browser,
                                      int view_x,
                                      int view_y,
                                      int& screen_x,
                                      int& screen_y) {
  CEF_REQUIRE_UI_THREAD();
  // The screen coordinates are written by the delegate alone, so a caller must not read them after
  // false.
  return osr_delegate_ &&
         osr_delegate_->GetScreenPoint(browser, view_x, view_y, screen_x, screen_y);
}

bool ClientHandlerOsr::GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo& screen_info) {
  CEF_REQUIRE_UI_THREAD();
  return osr_delegate_ && osr_delegate_->GetScreenInfo(browser, screen_info);
}

// The popup here is a widget drawn within the page's view, such as a select element's list, not a
// popup browser window.
void ClientHandlerOsr::OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_)
    osr_delegate_->OnPopupShow(browser, show);
}

void ClientHandlerOsr::OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_)
    osr_delegate_->OnPopupSize(browser, rect);
}

void ClientHandlerOsr::OnPaint(CefRefPtr<CefBrowser> browser,
                               cef_paint_element_type_t type,
                               const RectList& dirty_rects,
                               const void* buffer,
                               int width,
                               int height) {
  CEF_REQUIRE_UI_THREAD();
  // The pixels belong to the engine and are handed on without a copy, so the delegate must use or
  // copy them before it returns. Once detached, frames are simply dropped.
  if (osr_delegate_)
    osr_delegate_->OnPaint(browser, type, dirty_rects, buffer, width, height);
}

void ClientHandlerOsr::OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                                          cef_paint_element_type_t type,
                                          const RectList& dirty_rects,
                                          const CefAcceleratedPaintInfo& info) {
  CEF_REQUIRE_UI_THREAD();
  // Here the frame comes as a shared texture instead of a pixel buffer, and its handle too is good
  // only during the callback.
  if (osr_delegate_)
    osr_delegate_->OnAcceleratedPaint(browser, type, dirty_rects, info);
}

bool ClientHandlerOsr::StartDragging(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefDragData> drag_data,
                                     cef_drag_operations_mask_t allowed_ops,
                                     int x,
                                     int y) {
  CEF_REQUIRE_UI_THREAD();
  // False tells the engine that no drag began, so the delegate must return true only if it really
  // started one.
  return osr_delegate_ && osr_delegate_->StartDragging(browser, drag_data, allowed_ops, x, y);
}

void ClientHandlerOsr::UpdateDragCursor(CefRefPtr<CefBrowser> browser,
                                        cef_drag_operations_mask_t operation) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_)
    osr_delegate_->UpdateDragCursor(browser, operation);
}

void ClientHandlerOsr::OnImeCompositionRangeChanged(CefRefPtr<CefBrowser> browser,
                                                    const CefRange& selected_range,
                                                    const RectList& character_bounds) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_)
    osr_delegate_->OnImeCompositionRangeChanged(browser, selected_range, character_bounds);
}

// Accessibility callbacks carry no browser, so the delegate has to know which view the value
// belongs to.
void ClientHandlerOsr::OnAccessibilityTreeChange(CefRefPtr<CefValue> value) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_)
    osr_delegate_->UpdateAccessibilityTree(value);
}

void ClientHandlerOsr::OnAccessibilityLocationChange(CefRefPtr<CefValue> value) {
  CEF_REQUIRE_UI_THREAD();
  if (osr_delegate_)
    osr_delegate_->UpdateAccessibilityLocation(value);
}

}  // namespace client
