/*
 * Ties a platform view to the page. Frames from the screencast become the contents of the view's
 * layer, and each resize sends the new viewport back to the screencast. Events of the view arrive
 * through the PageView delegate methods and go on to the input forwarder. Focus passes through
 * TakeFocus first, so that the client can refuse it. A drag is decided once, when it enters, and
 * `drag_operation_` carries the answer through its later phases.
 */
#include "libcef/view/browser_view.h"

#include "libcef/view/drag_data_impl.h"
#include "libcef/view/input_forwarder.h"
#include "libcef/view/key_event_translator.h"
#include "libcef/view/screencast.h"
#include "libcef/view/windowless_drag.h"
#include "platform/layer.h"
#include "platform/window.h"

namespace cef_internal {

namespace {

// The scale of the screen the view shows on; 1 before it is in a window.
double ScaleOf(const platform::View& view) {
  if (platform::Window* window = view.GetWindow()) {
    if (std::optional<platform::Screen> screen = window->GetScreen())
      return screen->BackingScaleFactor();
  }
  return 1;
}

}  // namespace

BrowserView::BrowserView(BrowserInternal* browser, platform::View* parent, const CefRect& rect)
    : BrowserSurface(browser, false),
      view_(std::make_shared<PageView>(platform::Rect{static_cast<double>(rect.x),
                                                      static_cast<double>(rect.y),
                                                      static_cast<double>(rect.width),
                                                      static_cast<double>(rect.height)},
                                       static_cast<PageView::Delegate*>(this))) {
  view_->SetAutoresizingMask(platform::kViewWidthSizable | platform::kViewHeightSizable);
  if (parent)
    parent->AddSubview(view_);
  // Comes after AddSubview, because the scale is that of the window's screen and is 1 as long as
  // the view has no window.
  screencast().SetViewport(CurrentViewport());
}

BrowserView::~BrowserView() {
  // The view is shared and can outlive this object, its delegate, so it is detached before it
  // leaves the parent.
  view_->Detach();
  view_->RemoveFromSuperview();
}

platform::View* BrowserView::view() {
  return view_.get();
}

void BrowserView::SetFocus(bool focus) {
  if (!focus) {
    ReleaseFocus();
    return;
  }
  // When the client refuses, the window's first responder stays as it was.
  if (TakeFocus(FOCUS_SOURCE_SYSTEM))
    view_->BecomeFocused();
}

Viewport BrowserView::CurrentViewport() {
  const platform::Rect frame = view_->Frame();
  // Fractions are cut off and each side is at least 1: a frame of 0 by 300.7 gives a viewport of 1
  // by 300.
  return {std::max(1, static_cast<int>(frame.width)), std::max(1, static_cast<int>(frame.height)),
          ScaleOf(*view_)};
}

void BrowserView::OnFrame(const platform::Image& frame) {
  view_->GetLayer()->SetContents(frame);
}

void BrowserView::OnMainFrameNavigated() {
  // A view outside a window cannot become first responder, so the client is not even asked.
  if (view_->GetWindow() && TakeFocus(FOCUS_SOURCE_NAVIGATION))
    view_->BecomeFocused();
}

void BrowserView::OnKeyEvent(const CefKeyEvent& event, CefEventHandle os_event) {
  // The send comes first in the condition, so every event is forwarded. Only a raw key down that
  // was not stopped and produces text goes on to a second, KEYEVENT_CHAR event; a key up ends
  // here.
  if (!input().SendKeyEvent(event, os_event) || event.type != KEYEVENT_RAWKEYDOWN ||
      !KeyEventTranslator::ProducesText(event))
    return;
  CefKeyEvent character = event;
  character.type = KEYEVENT_CHAR;
  input().SendKeyEvent(character, os_event);
}

void BrowserView::OnMouseClick(const CefMouseEvent& event, cef_mouse_button_type_t button,
                               bool mouse_up, int click_count) {
  // Goes through the surface's method and not straight to input(), since that one also opens the
  // context menu on a right click.
  SendMouseClickEvent(event, button, mouse_up, click_count);
}

void BrowserView::OnMouseMove(const CefMouseEvent& event, bool mouse_leave) {
  input().SendMouseMove(event, mouse_leave);
}

void BrowserView::OnMouseWheel(const CefMouseEvent& event, int delta_x, int delta_y) {
  input().SendMouseWheel(event, delta_x, delta_y);
}

void BrowserView::OnResized() {
  screencast().SetViewport(CurrentViewport());
}

bool BrowserView::OnFocusRequested() {
  return TakeFocus(FOCUS_SOURCE_SYSTEM);
}

void BrowserView::OnFocusLost() {
  ReleaseFocus();
}

unsigned BrowserView::OnDrag(PageView::DragPhase phase, const platform::DraggingInfo& info,
                             const CefMouseEvent& at) {
  using Phase = PageView::DragPhase;
  using DragType = cef_engine::protocol::input::DispatchDragEvent::Type;
  // The client is asked only on entry. A refusal is stored as kDragOperationNone, which makes the
  // later phases of the same drag return early without reaching the page.
  if (phase == Phase::kEnter)
    drag_operation_ =
        DragHandlerAllows(browser(), new DragDataImpl(info), info.source_operation_mask)
            ? PreferredDragOperation(info.source_operation_mask)
            : platform::kDragOperationNone;
  // Copied before the switch, because a drop or leave resets the member while the caller still
  // needs the operation that applied.
  const unsigned operation = drag_operation_;
  if (operation == platform::kDragOperationNone)
    return operation;
  switch (phase) {
    case Phase::kEnter:
      input().SendDrag(DragType::kDragEnter, at, info);
      break;
    case Phase::kOver:
      input().SendDrag(DragType::kDragOver, at, info);
      break;
    case Phase::kDrop:
      input().SendDrag(DragType::kDrop, at, info);
      // The drag is over: until another one enters, further phases find no operation and send
      // nothing.
      drag_operation_ = platform::kDragOperationNone;
      break;
    case Phase::kLeave:
      input().SendDrag(DragType::kDragCancel, at, info);
      drag_operation_ = platform::kDragOperationNone;
      break;
  }
  return operation;
}

}  // namespace cef_internal
