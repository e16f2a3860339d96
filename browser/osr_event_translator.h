#ifndef BROWSER_OSR_EVENT_TRANSLATOR_H_
#define BROWSER_OSR_EVENT_TRANSLATOR_H_

#include <cstdint>

#include "include/internal/cef_types.h"
#include "platform/event.h"

namespace client {

// The parts of the off-screen view's input translation that read only an event's type,
// modifier flags and key code. No state; main thread.
class OsrEventTranslator {
 public:
  // The cef_event_flags_t of an event: its modifier keys, the keypad flag of keypad key
  // events and the button flag of mouse events.
  static uint32_t GetModifiers(platform::EventType type, uint64_t modifier_flags,
                               uint16_t key_code);
  // The modifier keys alone (Caps Lock, Shift, Control, Option, Command).
  static uint32_t GetModifierKeys(uint64_t modifier_flags);
  // A key event of a key of the numeric keypad.
  static bool IsKeyPadEvent(platform::EventType type, uint16_t key_code);
  // A key up, or a modifier key's flags change that releases it (its own flag is clear).
  static bool IsKeyUpEvent(platform::EventType type, uint64_t modifier_flags, uint16_t key_code);
  // The touch event type of a platform::kTouchPhase... phase.
  static cef_touch_event_type_t GetTouchPhase(unsigned phase);
};

}  // namespace client

#endif  // BROWSER_OSR_EVENT_TRANSLATOR_H_
