/*
 * Turns platform event types, modifier flags, key codes and touch phases into the flags and types
 * that CEF input events carry. GetModifiers joins the results of the other helpers into one flag
 * word. Each answer depends on the arguments alone, so calls may come in any order.
 */
#include "browser/osr_event_translator.h"

#include "include/wrapper/cef_mouse_button_flag.h"

namespace client {

namespace {

using platform::EventType;

// A flags change counts as a key event because it comes from a modifier key and carries its code.
bool IsKeyEventType(EventType type) {
  return type == EventType::kKeyDown || type == EventType::kKeyUp ||
         type == EventType::kFlagsChanged;
}

// The flag that the modifier key `key_code` holds down; 0 for other keys.
uint64_t OwnFlagOfModifierKey(uint16_t key_code) {
  // The left and right keys of a pair share one flag.
  switch (key_code) {
    case 54:  // right Command
    case 55:  // left Command
      return platform::kEventModifierFlagCommand;
    case 56:  // left Shift
    case 60:  // right Shift
      return platform::kEventModifierFlagShift;
    case 57:  // Caps Lock
      return platform::kEventModifierFlagCapsLock;
    case 58:  // left Option
    case 61:  // right Option
      return platform::kEventModifierFlagOption;
    case 59:  // left Control
    case 62:  // right Control
      return platform::kEventModifierFlagControl;
    case 63:  // Function
      return platform::kEventModifierFlagFunction;
    default:
      return 0;
  }
}

}  // namespace

// Option becomes CEF's Alt flag. Flags without a branch here, such as Function, are dropped.
uint32_t OsrEventTranslator::GetModifierKeys(uint64_t modifier_flags) {
  uint32_t modifiers = EVENTFLAG_NONE;
  if (modifier_flags & platform::kEventModifierFlagCapsLock)
    modifiers |= EVENTFLAG_CAPS_LOCK_ON;
  if (modifier_flags & platform::kEventModifierFlagShift)
    modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (modifier_flags & platform::kEventModifierFlagControl)
    modifiers |= EVENTFLAG_CONTROL_DOWN;
  if (modifier_flags & platform::kEventModifierFlagOption)
    modifiers |= EVENTFLAG_ALT_DOWN;
  if (modifier_flags & platform::kEventModifierFlagCommand)
    modifiers |= EVENTFLAG_COMMAND_DOWN;
  return modifiers;
}

uint32_t OsrEventTranslator::GetModifiers(EventType type, uint64_t modifier_flags,
                                          uint16_t key_code) {
  uint32_t modifiers = GetModifierKeys(modifier_flags) | CefMouseButtonFlag(type);
  if (IsKeyPadEvent(type, key_code))
    modifiers |= EVENTFLAG_IS_KEY_PAD;
  return modifiers;
}

bool OsrEventTranslator::IsKeyPadEvent(EventType type, uint16_t key_code) {
  // The code is only read for key events; a mouse event passed with 65 is not a keypad event.
  if (!IsKeyEventType(type))
    return false;
  switch (key_code) {
    case 65:  // decimal point
    case 67:  // multiply
    case 69:  // plus
    case 71:  // clear
    case 75:  // divide
    case 76:  // enter
    case 78:  // minus
    case 81:  // equals
    case 82:  // 0
    // This is 1. The digits go on in order up to 89 for 7, skip 90, and resume with 91 for 8.
    case 83:
    case 84:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89:
    case 91:
    case 92:  // 9
      return true;
    default:
      return false;
  }
}

bool OsrEventTranslator::IsKeyUpEvent(EventType type, uint64_t modifier_flags,
                                      uint16_t key_code) {
  if (type == EventType::kKeyUp)
    return true;
  if (type != EventType::kFlagsChanged)
    return false;
  // A flags change does not say whether the key went down or up, so its own flag decides. Code 56
  // with the Shift flag clear is a release; with the flag set it is a press. A code that is no
  // modifier key gives 0 and never counts as a release.
  const uint64_t own_flag = OwnFlagOfModifierKey(key_code);
  return own_flag != 0 && !(modifier_flags & own_flag);
}

// A phase other than the three listed counts as a release.
cef_touch_event_type_t OsrEventTranslator::GetTouchPhase(unsigned phase) {
  switch (phase) {
    case platform::kTouchPhaseBegan:
      return CEF_TET_PRESSED;
    case platform::kTouchPhaseMoved:
      return CEF_TET_MOVED;
    case platform::kTouchPhaseCancelled:
      return CEF_TET_CANCELLED;
    default:
      return CEF_TET_RELEASED;
  }
}

}  // namespace client
