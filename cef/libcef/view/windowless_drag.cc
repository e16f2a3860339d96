/*
 * Runs two separate drags for a windowless browser, each held in an optional that doubles as its
 * state. Enter fills target_ when a drag from outside is accepted, and Over, Leave and Drop reach
 * the page only while it is set. OnPageDragStarted fills source_, which lasts until SourceEndedAt
 * or a drop on the page clears it. Events go to the page through the input forwarder, and the
 * cursor operation goes to the client's render handler.
 */
#include "libcef/view/windowless_drag.h"

#include "include/cef_drag_handler.h"
#include "include/cef_render_handler.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/browser/thread_util.h"
#include "libcef/view/drag_data_impl.h"
#include "libcef/view/input_forwarder.h"

namespace cef_internal {

namespace {

using DragType = cef_engine::protocol::input::DispatchDragEvent::Type;

// Null when the browser has no client or the client gives no render handler; callers check for it.
CefRefPtr<CefRenderHandler> RenderHandlerOf(BrowserInternal* browser) {
  CefRefPtr<CefClient> client = browser->client();
  return client ? client->GetRenderHandler() : nullptr;
}

CefMouseEvent At(int x, int y) {
  CefMouseEvent event;
  event.x = x;
  event.y = y;
  return event;
}

}  // namespace

// The order of the list is the preference: a mask with move and link gives move. A mask with none
// of the three bits but some other gives generic, and 0 gives none.
unsigned PreferredDragOperation(unsigned mask) {
  for (unsigned operation :
       {platform::kDragOperationCopy, platform::kDragOperationMove, platform::kDragOperationLink}) {
    if (mask & operation)
      return operation;
  }
  return mask ? platform::kDragOperationGeneric : platform::kDragOperationNone;
}

bool DragHandlerAllows(BrowserInternal* browser, CefRefPtr<CefDragData> data, unsigned mask) {
  CefRefPtr<CefClient> client = browser->client();
  CefRefPtr<CefDragHandler> handler = client ? client->GetDragHandler() : nullptr;
  // OnDragEnter returns true to cancel the drag, hence the negation. Without a client or a drag
  // handler the drag is allowed.
  return !handler ||
         !handler->OnDragEnter(browser->browser(), data,
                               static_cast<cef_drag_operations_mask_t>(mask));
}

WindowlessDrag::WindowlessDrag(BrowserInternal* browser, InputForwarder* input)
    : browser_(browser), input_(input) {}

void WindowlessDrag::Enter(CefRefPtr<CefDragData> data, const CefMouseEvent& event,
                           unsigned allowed_ops) {
  REQUIRE_UI_THREAD();
  // Clearing first makes sure a refused drag does not leave an earlier one active for Over and
  // Drop.
  target_.reset();
  platform::DraggingInfo info = data ? DragDataImpl::InfoOf(data) : platform::DraggingInfo();
  // A drag that carries nothing the page could take is not offered to it.
  const bool carries_nothing = info.text.empty() && info.html.empty() && info.urls.empty() &&
                               info.file_paths.empty();
  // The client is not asked about a drag that carries nothing, which includes null data.
  if (carries_nothing || !DragHandlerAllows(browser_, data, allowed_ops)) {
    UpdateDragCursor(platform::kDragOperationNone);
    return;
  }
  target_ = std::move(info);
  // The operations the application allows now replace the mask that came with the data.
  target_->source_operation_mask = allowed_ops;
  input_->SendDrag(DragType::kDragEnter, event, *target_);
  UpdateDragCursor(PreferredDragOperation(allowed_ops));
}

void WindowlessDrag::Over(const CefMouseEvent& event, unsigned allowed_ops) {
  REQUIRE_UI_THREAD();
  // After a refusal each move reports no operation again, so the cursor stays at refused.
  if (!target_) {
    UpdateDragCursor(platform::kDragOperationNone);
    return;
  }
  // The allowed operations can differ from one move to the next, so the stored mask is renewed
  // before the page sees it.
  target_->source_operation_mask = allowed_ops;
  input_->SendDrag(DragType::kDragOver, event, *target_);
  UpdateDragCursor(PreferredDragOperation(allowed_ops));
}

void WindowlessDrag::Leave() {
  REQUIRE_UI_THREAD();
  // The call brings no position, so the cancel is sent at the last mouse point.
  if (target_)
    input_->SendDrag(DragType::kDragCancel, input_->last_mouse_event(), *target_);
  target_.reset();
}

void WindowlessDrag::Drop(const CefMouseEvent& event) {
  REQUIRE_UI_THREAD();
  // A drop without an accepted drag does nothing and leaves the page's own drag running.
  if (!target_)
    return;
  input_->SendDrag(DragType::kDrop, event, *target_);
  target_.reset();
  // The page's own drag ends with the drop.
  source_.reset();
}

void WindowlessDrag::OnPageDragStarted(const cef_engine::protocol::input::DragData& data) {
  REQUIRE_UI_THREAD();
  CefRefPtr<DragDataImpl> drag_data = DragDataImpl::FromPage(data);
  // The drag is stored before the handler is called, so if the handler ends it from inside
  // StartDragging, SourceEndedAt finds it. Should the handler then also return false, the second
  // call finds nothing and sends no second cancel.
  source_ = drag_data->info();
  CefRefPtr<CefRenderHandler> handler = RenderHandlerOf(browser_);
  const CefMouseEvent& from = input_->last_mouse_event();
  if (!browser_->IsValid() || !handler ||
      !handler->StartDragging(browser_->browser(), drag_data,
                              static_cast<cef_drag_operations_mask_t>(
                                  drag_data->info().source_operation_mask),
                              from.x, from.y))
    SourceEndedAt(from.x, from.y);
}

// After a drop on the page source_ is empty, so the application's usual end call sends nothing.
void WindowlessDrag::SourceEndedAt(int x, int y) {
  REQUIRE_UI_THREAD();
  // The engine tells the page its drag ended when it is cancelled.
  if (source_)
    input_->SendDrag(DragType::kDragCancel, At(x, y), *source_);
  source_.reset();
}

void WindowlessDrag::SourceSystemDragEnded() {
  const CefMouseEvent& at = input_->last_mouse_event();
  SourceEndedAt(at.x, at.y);
}

void WindowlessDrag::UpdateDragCursor(unsigned operation) {
  CefRefPtr<CefRenderHandler> handler = RenderHandlerOf(browser_);
  // An invalid browser is not reported to the handler, so late steps of a drag leave the cursor
  // alone.
  if (handler && browser_->IsValid())
    handler->UpdateDragCursor(browser_->browser(),
                              static_cast<cef_drag_operations_mask_t>(operation));
}

}  // namespace cef_internal
