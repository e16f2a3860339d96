/*
 * Turns the platform's focus, mouse, wheel, key, resize and drag callbacks into CEF terms and
 * passes them to the delegate. Mouse and drag positions both go through MouseEventAt, which moves
 * the origin to the top left, and the three key callbacks share Key. After Detach the delegate is
 * null: input is then dropped, drags are refused and focus is accepted without asking. The
 * focusing_ flag links BecomeFocused to BecomeFirstResponder, so that focus set by the program
 * skips the delegate's veto.
 */
#include "libcef/view/page_view.h"

#include <cmath>

#include "include/wrapper/cef_mouse_button_flag.h"
#include "libcef/view/key_event_translator.h"
#include "platform/event.h"
#include "platform/window.h"

namespace cef_internal {

namespace {

// Button numbers other than 0 and 1 count as the middle button, so a fourth button is reported as
// MBT_MIDDLE too.
cef_mouse_button_type_t ButtonOf(const platform::Event& event) {
  switch (event.ButtonNumber()) {
    case 0:
      return MBT_LEFT;
    case 1:
      return MBT_RIGHT;
    default:
      return MBT_MIDDLE;
  }
}

}  // namespace

PageView::PageView(const platform::Rect& frame, Delegate* delegate)
    : platform::View(frame), delegate_(delegate) {
  SetWantsLayer(true);
  RegisterForDraggedTypes();
}

bool PageView::BecomeFocused() {
  platform::Window* window = GetWindow();
  if (!window)
    return false;
  // A view that has the focus already reports success without running the responder callbacks
  // again.
  if (window->FirstResponder() == this)
    return true;
  // MakeFirstResponder calls back into BecomeFirstResponder, which reads this flag. It has to be
  // cleared right after the call, or a later focus request by the user would pass without the
  // delegate being asked.
  focusing_ = true;
  const bool focused = window->MakeFirstResponder(this);
  focusing_ = false;
  return focused;
}

bool PageView::BecomeFirstResponder() {
  return focusing_ || !delegate_ || delegate_->OnFocusRequested();
}

// The view never holds on to the focus: the delegate is told but cannot refuse.
bool PageView::ResignFirstResponder() {
  if (delegate_)
    delegate_->OnFocusLost();
  return true;
}

CefMouseEvent PageView::MouseEventOf(const platform::Event& event) const {
  return MouseEventAt(
      event.LocationInWindow(),
      KeyEventTranslator::ToCefModifiers(event.ModifierFlags()) | CefMouseButtonFlag(event.Type()));
}

CefMouseEvent PageView::MouseEventAt(const platform::Point& point_in_window,
                                     uint32_t modifiers) const {
  const platform::Point point = ConvertPointFromView(point_in_window, nullptr);
  CefMouseEvent mouse;
  // Rounding down instead of cutting off the fraction keeps points left of or above the view
  // negative: -0.5 becomes -1, not 0. With a height of 600, a point at y 599.5 from the bottom
  // gives 0.5 and so row 0.
  mouse.x = static_cast<int>(std::floor(point.x));
  mouse.y = static_cast<int>(std::floor(Frame().height - point.y));
  mouse.modifiers = modifiers;
  return mouse;
}

// The click count is raised to at least 1, so the delegate never gets a click with a count of
// zero.
void PageView::Click(const platform::Event& event, bool mouse_up) {
  if (delegate_)
    delegate_->OnMouseClick(MouseEventOf(event), ButtonOf(event), mouse_up,
                            std::max(event.ClickCount(), 1));
}

void PageView::MouseDown(const platform::Event& event) {
  Click(event, false);
}

void PageView::MouseUp(const platform::Event& event) {
  Click(event, true);
}

void PageView::MouseDragged(const platform::Event& event) {
  MouseMoved(event);
}

void PageView::MouseMoved(const platform::Event& event) {
  if (delegate_)
    delegate_->OnMouseMove(MouseEventOf(event), false);
}

void PageView::MouseEntered(const platform::Event& event) {
  MouseMoved(event);
}

void PageView::MouseExited(const platform::Event& event) {
  if (delegate_)
    delegate_->OnMouseMove(MouseEventOf(event), true);
}

// Deltas are rounded to the nearest whole pixel, halves away from zero: 0.4 gives 0 and -1.5 gives
// -2.
void PageView::ScrollWheel(const platform::Event& event) {
  if (delegate_)
    delegate_->OnMouseWheel(MouseEventOf(event),
                            static_cast<int>(std::lround(event.ScrollingPointDeltaX())),
                            static_cast<int>(std::lround(event.ScrollingPointDeltaY())));
}

// The cast is needed because the event handle is a non-const pointer. It points at the caller's
// event, so it must not be kept beyond the call.
void PageView::Key(const platform::Event& event) {
  if (delegate_)
    delegate_->OnKeyEvent(KeyEventTranslator::FromPlatformEvent(event),
                          const_cast<platform::Event*>(&event));
}

void PageView::KeyDown(const platform::Event& event) {
  Key(event);
}

void PageView::KeyUp(const platform::Event& event) {
  Key(event);
}

void PageView::FlagsChanged(const platform::Event& event) {
  Key(event);
}

void PageView::FrameSizeChanged(const platform::Size& old_size) {
  if (delegate_)
    delegate_->OnResized();
}

unsigned PageView::Drag(DragPhase phase, const platform::DraggingInfo& info) {
  if (!delegate_)
    return platform::kDragOperationNone;
  return delegate_->OnDrag(phase, info, MouseEventAt(info.location_in_window, 0));
}

unsigned PageView::DraggingEntered(const platform::DraggingInfo& info) {
  return Drag(DragPhase::kEnter, info);
}

unsigned PageView::DraggingUpdated(const platform::DraggingInfo& info) {
  return Drag(DragPhase::kOver, info);
}

// The platform gives no data on leaving, so the delegate gets an empty info and a position
// computed from its default location, which does not tell where the drag left.
void PageView::DraggingExited() {
  Drag(DragPhase::kLeave, platform::DraggingInfo());
}

bool PageView::PerformDragOperation(const platform::DraggingInfo& info) {
  return Drag(DragPhase::kDrop, info) != platform::kDragOperationNone;
}

}  // namespace cef_internal
