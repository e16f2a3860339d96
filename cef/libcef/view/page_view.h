#ifndef CEF_LIBCEF_VIEW_PAGE_VIEW_H_
#define CEF_LIBCEF_VIEW_PAGE_VIEW_H_

#include "include/internal/cef_types.h"
#include "include/internal/cef_types_wrappers.h"
#include "platform/view.h"

namespace cef_internal {

// The platform view that shows a windowed browser's page: a layer-backed view that takes key
// input and hands its input, already in CEF's terms, to its delegate. Main thread.
class PageView : public platform::View {
 public:
  // The stages of a drag over the view.
  enum class DragPhase { kEnter, kOver, kDrop, kLeave };

  // What the view reports. Main thread.
  class Delegate {
   public:
    // A key event; `os_event` is the platform::Event it came from.
    virtual void OnKeyEvent(const CefKeyEvent& event, CefEventHandle os_event) = 0;
    // Mouse input at view coordinates with the origin at the top left.
    virtual void OnMouseClick(const CefMouseEvent& event, cef_mouse_button_type_t button,
                              bool mouse_up, int click_count) = 0;
    virtual void OnMouseMove(const CefMouseEvent& event, bool mouse_leave) = 0;
    // Pixels; positive deltas scroll left / up.
    virtual void OnMouseWheel(const CefMouseEvent& event, int delta_x, int delta_y) = 0;
    // The view's size changed.
    virtual void OnResized() = 0;
    // The view is about to become the window's first responder; false refuses.
    virtual bool OnFocusRequested() = 0;
    // The view stopped being the first responder.
    virtual void OnFocusLost() = 0;
    // A drag at `at` (view coordinates, origin top left; empty `info` when it left): the
    // platform drag operation taken, kDragOperationNone when refused.
    virtual unsigned OnDrag(DragPhase phase, const platform::DraggingInfo& info,
                            const CefMouseEvent& at) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  PageView(const platform::Rect& frame, Delegate* delegate);

  // Stops reporting (the delegate is going).
  void Detach() { delegate_ = nullptr; }

  // Makes the view its window's first responder without asking the delegate. False when it
  // has no window or the window refused.
  bool BecomeFocused();

  // platform::View methods:
  bool AcceptsFirstResponder() const override { return true; }
  bool BecomeFirstResponder() override;
  bool ResignFirstResponder() override;
  void MouseDown(const platform::Event& event) override;
  void MouseUp(const platform::Event& event) override;
  void MouseDragged(const platform::Event& event) override;
  void MouseMoved(const platform::Event& event) override;
  void MouseEntered(const platform::Event& event) override;
  void MouseExited(const platform::Event& event) override;
  void ScrollWheel(const platform::Event& event) override;
  void KeyDown(const platform::Event& event) override;
  void KeyUp(const platform::Event& event) override;
  void FlagsChanged(const platform::Event& event) override;
  void FrameSizeChanged(const platform::Size& old_size) override;
  unsigned DraggingEntered(const platform::DraggingInfo& info) override;
  unsigned DraggingUpdated(const platform::DraggingInfo& info) override;
  void DraggingExited() override;
  bool PerformDragOperation(const platform::DraggingInfo& info) override;

 private:
  CefMouseEvent MouseEventOf(const platform::Event& event) const;
  // The mouse event at `point` of the window's content.
  CefMouseEvent MouseEventAt(const platform::Point& point_in_window, uint32_t modifiers) const;
  unsigned Drag(DragPhase phase, const platform::DraggingInfo& info);
  void Click(const platform::Event& event, bool mouse_up);
  void Key(const platform::Event& event);

  Delegate* delegate_;
  bool focusing_ = false;  // inside BecomeFocused
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_PAGE_VIEW_H_
