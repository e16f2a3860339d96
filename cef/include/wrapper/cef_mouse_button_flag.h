#ifndef CEF_INCLUDE_WRAPPER_CEF_MOUSE_BUTTON_FLAG_H_
#define CEF_INCLUDE_WRAPPER_CEF_MOUSE_BUTTON_FLAG_H_

#include <cstdint>

#include "include/internal/cef_types.h"
#include "platform/event.h"

// The EVENTFLAG_..._MOUSE_BUTTON flag of the button that mouse events of `type` are about;
// EVENTFLAG_NONE for other events.
inline uint32_t CefMouseButtonFlag(platform::EventType type) {
  using platform::EventType;
  switch (type) {
    case EventType::kLeftMouseDown:
    case EventType::kLeftMouseUp:
    case EventType::kLeftMouseDragged:
      return EVENTFLAG_LEFT_MOUSE_BUTTON;
    case EventType::kRightMouseDown:
    case EventType::kRightMouseUp:
    case EventType::kRightMouseDragged:
      return EVENTFLAG_RIGHT_MOUSE_BUTTON;
    case EventType::kOtherMouseDown:
    case EventType::kOtherMouseUp:
    case EventType::kOtherMouseDragged:
      return EVENTFLAG_MIDDLE_MOUSE_BUTTON;
    default:
      return EVENTFLAG_NONE;
  }
}

#endif  // CEF_INCLUDE_WRAPPER_CEF_MOUSE_BUTTON_FLAG_H_
