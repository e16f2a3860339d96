#ifndef CEF_LIBCEF_VIEW_INPUT_FORWARDER_H_
#define CEF_LIBCEF_VIEW_INPUT_FORWARDER_H_

#include <json/value.h>

#include "include/internal/cef_types.h"
#include "include/internal/cef_types_wrappers.h"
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
  // A drag of `info` at `event`'s point: `type` is the page's "dragEnter", "dragOver",
  // "drop" or "dragCancel".
  void SendDrag(const char* type, const CefMouseEvent& event, const platform::DraggingInfo& info);

 private:
  // Sends `params` as Input.`method` to the page session; nothing before it is attached.
  void Dispatch(const char* method, const Json::Value& params);

  BrowserInternal* const browser_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_INPUT_FORWARDER_H_
