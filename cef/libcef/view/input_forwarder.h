#ifndef CEF_LIBCEF_VIEW_INPUT_FORWARDER_H_
#define CEF_LIBCEF_VIEW_INPUT_FORWARDER_H_

#include <map>
#include <string>

#include "include/internal/cef_types.h"
#include "include/internal/cef_types_wrappers.h"
#include "libcef/devtools/protocol/protocol.h"
#include "platform/dragging.h"

namespace cef_internal {

class BrowserInternal;

// Sends a browser's input to its page with the Input domain. Key events go to the client's
// CefKeyboardHandler first. Main thread; never waits for the engine.
class InputForwarder {
 public:
  explicit InputForwarder(BrowserInternal* browser);

  InputForwarder(const InputForwarder&) = delete;
  InputForwarder& operator=(const InputForwarder&) = delete;

  // OnPreKeyEvent (true swallows the event), then OnKeyEvent (true: handled, kept from the
  // page), then the page. True when the page was sent the event.
  bool SendKeyEvent(const CefKeyEvent& event, CefEventHandle os_event);
  // Mouse input at view coordinates (origin top left); `event.modifiers` holds the buttons
  // held besides the keys.
  void SendMouseClick(const CefMouseEvent& event, cef_mouse_button_type_t button, bool mouse_up,
                      int click_count);
  // A move with `mouse_leave` goes to a point outside the page, so that it sees the pointer
  // leave.
  void SendMouseMove(const CefMouseEvent& event, bool mouse_leave);
  // Positive deltas scroll left / up, in pixels.
  void SendMouseWheel(const CefMouseEvent& event, int delta_x, int delta_y);
  // One point pressed, moved, released or cancelled: the page gets the points down now. A
  // cancel ends the whole touch sequence.
  void SendTouch(const CefTouchEvent& event);
  // A drag of `info` at `event`'s point. A dropped link or file that the page does not take
  // loads in the main frame through the client's handlers (BrowserInternal::ExpectDroppedLink),
  // never in a tab of the engine's.
  void SendDrag(cef_engine::protocol::input::DispatchDragEvent::Type type,
                const CefMouseEvent& event, const platform::DraggingInfo& info);
  // The point of the last mouse event sent.
  const CefMouseEvent& last_mouse_event() const { return last_mouse_event_; }

  // The input method's composition in the focused field (CefBrowserHost::Ime*): shown,
  // inserted, inserted as it stands, or removed.
  void SetComposition(const std::string& text, const CefRange& replacement_range,
                      const CefRange& selection_range);
  void CommitText(const std::string& text, const CefRange& replacement_range);
  void FinishComposingText();
  void CancelComposition();

 private:
  // Sends `command` to the page session; nothing before it is attached.
  template <class Command>
  void Dispatch(const Command& command);

  BrowserInternal* const browser_;
  // The touch points down now, by id.
  std::map<int, cef_engine::protocol::input::TouchPoint> touch_points_;
  CefMouseEvent last_mouse_event_;
  // The composition shown now; empty when none.
  std::string composition_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_INPUT_FORWARDER_H_
