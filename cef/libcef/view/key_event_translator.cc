/*
 * Translates keys in two steps: a platform event becomes a CefKeyEvent for the client's handlers,
 * and a CefKeyEvent becomes the command for the page. FromPlatformEvent copies the event into a
 * PlatformKey, decides between press and release and fills in the CEF fields; ToDispatchParams
 * then works from the CefKeyEvent alone, so events an application builds itself take the same
 * path. Both steps look keys up in one table by macOS key code. That table is the only state, and
 * it does not change once built.
 */
#include "libcef/view/key_event_translator.h"

#include <unordered_map>

#include "include/internal/cef_string.h"

namespace cef_internal {

namespace {

// A physical key as the page names it.
struct DomKey {
  const char* code;       // KeyboardEvent.code
  int key_code;           // KeyboardEvent.keyCode (Windows virtual key)
  const char* key = "";   // KeyboardEvent.key of keys without a character; "" for the character
  // Sets EVENTFLAG_IS_KEY_PAD on the CEF event and the keypad location on the page's.
  bool keypad = false;
};

// By macOS virtual key code. The modifier keys are the physical Linux keys in their mac
// roles: Command (55, 54) is Control, Control (59, 62) is Super, Option (58, 61) is Alt.
const std::unordered_map<int, DomKey>& DomKeys() {
  // Built on the first call and never deleted, so pointers into it stay valid until the process
  // ends. Entries without a third value have an empty `key` and get the page's key from the typed
  // character: key code 0 is always KeyA, but its key is "a" or "A" depending on what was typed.
  static const auto* keys = new std::unordered_map<int, DomKey>{
      {0, {"KeyA", 'A'}}, {11, {"KeyB", 'B'}}, {8, {"KeyC", 'C'}}, {2, {"KeyD", 'D'}},
      {14, {"KeyE", 'E'}}, {3, {"KeyF", 'F'}}, {5, {"KeyG", 'G'}}, {4, {"KeyH", 'H'}},
      {34, {"KeyI", 'I'}}, {38, {"KeyJ", 'J'}}, {40, {"KeyK", 'K'}}, {37, {"KeyL", 'L'}},
      {46, {"KeyM", 'M'}}, {45, {"KeyN", 'N'}}, {31, {"KeyO", 'O'}}, {35, {"KeyP", 'P'}},
      {12, {"KeyQ", 'Q'}}, {15, {"KeyR", 'R'}}, {1, {"KeyS", 'S'}}, {17, {"KeyT", 'T'}},
      {32, {"KeyU", 'U'}}, {9, {"KeyV", 'V'}}, {13, {"KeyW", 'W'}}, {7, {"KeyX", 'X'}},
      {16, {"KeyY", 'Y'}}, {6, {"KeyZ", 'Z'}},
      {29, {"Digit0", '0'}}, {18, {"Digit1", '1'}}, {19, {"Digit2", '2'}},
      {20, {"Digit3", '3'}}, {21, {"Digit4", '4'}}, {23, {"Digit5", '5'}},
      {22, {"Digit6", '6'}}, {26, {"Digit7", '7'}}, {28, {"Digit8", '8'}},
      {25, {"Digit9", '9'}},
      {24, {"Equal", 187}}, {27, {"Minus", 189}}, {30, {"BracketRight", 221}},
      {33, {"BracketLeft", 219}}, {39, {"Quote", 222}}, {41, {"Semicolon", 186}},
      {42, {"Backslash", 220}}, {43, {"Comma", 188}}, {44, {"Slash", 191}},
      {47, {"Period", 190}}, {50, {"Backquote", 192}}, {49, {"Space", 32}},
      {36, {"Enter", 13, "Enter"}}, {48, {"Tab", 9, "Tab"}}, {51, {"Backspace", 8, "Backspace"}},
      {53, {"Escape", 27, "Escape"}}, {117, {"Delete", 46, "Delete"}},
      {114, {"Insert", 45, "Insert"}}, {115, {"Home", 36, "Home"}}, {119, {"End", 35, "End"}},
      {116, {"PageUp", 33, "PageUp"}}, {121, {"PageDown", 34, "PageDown"}},
      {123, {"ArrowLeft", 37, "ArrowLeft"}}, {124, {"ArrowRight", 39, "ArrowRight"}},
      {125, {"ArrowDown", 40, "ArrowDown"}}, {126, {"ArrowUp", 38, "ArrowUp"}},
      {122, {"F1", 112, "F1"}}, {120, {"F2", 113, "F2"}}, {99, {"F3", 114, "F3"}},
      {118, {"F4", 115, "F4"}}, {96, {"F5", 116, "F5"}}, {97, {"F6", 117, "F6"}},
      {98, {"F7", 118, "F7"}}, {100, {"F8", 119, "F8"}}, {101, {"F9", 120, "F9"}},
      {109, {"F10", 121, "F10"}}, {103, {"F11", 122, "F11"}}, {111, {"F12", 123, "F12"}},
      {105, {"F13", 124, "F13"}}, {107, {"F14", 125, "F14"}}, {113, {"F15", 126, "F15"}},
      {106, {"F16", 127, "F16"}}, {64, {"F17", 128, "F17"}}, {79, {"F18", 129, "F18"}},
      {80, {"F19", 130, "F19"}}, {90, {"F20", 131, "F20"}},
      {55, {"ControlLeft", 17, "Control"}}, {54, {"ControlRight", 17, "Control"}},
      {59, {"MetaLeft", 91, "Meta"}}, {62, {"MetaRight", 92, "Meta"}},
      {58, {"AltLeft", 18, "Alt"}}, {61, {"AltRight", 18, "AltGraph"}},
      {56, {"ShiftLeft", 16, "Shift"}}, {60, {"ShiftRight", 16, "Shift"}},
      {57, {"CapsLock", 20, "CapsLock"}},
      {72, {"AudioVolumeUp", 175, "AudioVolumeUp"}},
      {73, {"AudioVolumeDown", 174, "AudioVolumeDown"}},
      {74, {"AudioVolumeMute", 173, "AudioVolumeMute"}},
      {82, {"Numpad0", 96, "", true}}, {83, {"Numpad1", 97, "", true}},
      {84, {"Numpad2", 98, "", true}}, {85, {"Numpad3", 99, "", true}},
      {86, {"Numpad4", 100, "", true}}, {87, {"Numpad5", 101, "", true}},
      {88, {"Numpad6", 102, "", true}}, {89, {"Numpad7", 103, "", true}},
      {91, {"Numpad8", 104, "", true}}, {92, {"Numpad9", 105, "", true}},
      {65, {"NumpadDecimal", 110, "", true}}, {67, {"NumpadMultiply", 106, "", true}},
      {69, {"NumpadAdd", 107, "", true}}, {75, {"NumpadDivide", 111, "", true}},
      {78, {"NumpadSubtract", 109, "", true}}, {81, {"NumpadEqual", 187, "", true}},
      {71, {"NumLock", 12, "Clear", true}}, {76, {"NumpadEnter", 13, "Enter", true}},
  };
  return *keys;
}

const DomKey* FindDomKey(int native_key_code) {
  auto found = DomKeys().find(native_key_code);
  // Null for a key the table does not know; both callers then go on without its names and codes.
  return found == DomKeys().end() ? nullptr : &found->second;
}

// The modifier flag that the mac modifier key `key_code` holds down; 0 for other keys.
uint64_t FlagOfModifierKey(uint16_t key_code) {
  // The left and right keys of a pair share one flag. The key codes have to match those of the
  // modifier keys in DomKeys.
  switch (key_code) {
    case 54:
    case 55:
      return platform::kEventModifierFlagCommand;
    case 56:
    case 60:
      return platform::kEventModifierFlagShift;
    case 57:
      return platform::kEventModifierFlagCapsLock;
    case 58:
    case 61:
      return platform::kEventModifierFlagOption;
    case 59:
    case 62:
      return platform::kEventModifierFlagControl;
    default:
      return 0;
  }
}

char16_t FirstUnit(const std::string& utf8) {
  // Gives 0 for no text, which IsPrintable rejects, so a key without characters never counts as
  // typing.
  if (utf8.empty())
    return 0;
  const std::u16string utf16 = CefString(utf8).ToString16();
  return utf16.empty() ? 0 : utf16[0];
}

// Characters of the mac function keys (arrows, F keys...) and control characters.
bool IsPrintable(char16_t character) {
  // Carriage return falls below 0x20 and so is not printable; ProducesText has to let it through
  // by name.
  return character >= 0x20 && character != 0x7F && !(character >= 0xF700 && character <= 0xF8FF);
}

std::string Utf8(char16_t character) {
  return CefString(std::u16string(1, character)).ToString();
}

using PageKeyType = cef_engine::protocol::input::DispatchKeyEvent::Type;

PageKeyType PageType(cef_key_event_type_t type) {
  switch (type) {
    // The engine runs its own shortcuts (closing the window, reloading, full screen, its
    // developer tools, help and history keys) for raw key downs; a key down without text
    // gives the page the same keydown and the engine never acts on it.
    case KEYEVENT_RAWKEYDOWN:
    case KEYEVENT_KEYDOWN:
      return PageKeyType::kKeyDown;
    case KEYEVENT_KEYUP:
      return PageKeyType::kKeyUp;
    case KEYEVENT_CHAR:
      return PageKeyType::kChar;
  }
  // Reached only by a type outside the cases above.
  return PageKeyType::kKeyDown;
}

}  // namespace

PlatformKey PlatformKey::FromEvent(const platform::Event& event) {
  return {event.Type(), event.ModifierFlags(), event.KeyCode(), event.Characters(),
          event.CharactersIgnoringModifiers()};
}

uint32_t KeyEventTranslator::ToCefModifiers(uint64_t platform_flags) {
  // Only these five flags are carried over. The keypad flag depends on the key, so ToCefKeyEvent
  // adds it from the table.
  uint32_t modifiers = 0;
  if (platform_flags & platform::kEventModifierFlagCapsLock)
    modifiers |= EVENTFLAG_CAPS_LOCK_ON;
  if (platform_flags & platform::kEventModifierFlagShift)
    modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (platform_flags & platform::kEventModifierFlagControl)
    modifiers |= EVENTFLAG_CONTROL_DOWN;
  if (platform_flags & platform::kEventModifierFlagOption)
    modifiers |= EVENTFLAG_ALT_DOWN;
  if (platform_flags & platform::kEventModifierFlagCommand)
    modifiers |= EVENTFLAG_COMMAND_DOWN;
  return modifiers;
}

CefKeyEvent KeyEventTranslator::ToCefKeyEvent(const PlatformKey& key, cef_key_event_type_t type) {
  CefKeyEvent event;
  event.type = type;
  event.modifiers = ToCefModifiers(key.modifier_flags);
  // Kept even for a key the table lacks; ToDispatchParams looks the key up again by this code.
  event.native_key_code = key.key_code;
  const DomKey* dom_key = FindDomKey(key.key_code);
  if (dom_key) {
    event.windows_key_code = dom_key->key_code;
    if (dom_key->keypad)
      event.modifiers |= EVENTFLAG_IS_KEY_PAD;
  }
  // A change of modifiers types nothing, so both characters keep their defaults.
  if (key.type != platform::EventType::kFlagsChanged) {
    event.character = FirstUnit(key.characters);
    event.unmodified_character = FirstUnit(key.characters_ignoring_modifiers);
  }
  return event;
}

CefKeyEvent KeyEventTranslator::FromPlatformEvent(const platform::Event& event) {
  const PlatformKey key = PlatformKey::FromEvent(event);
  // The platform reports modifier keys as a change of flags, with no up or down of their own, so
  // the flags have to tell which it was. Anything that is not a release becomes a raw key down;
  // character events are not made here.
  const bool release = key.type == platform::EventType::kKeyUp || IsModifierRelease(key);
  return ToCefKeyEvent(key, release ? KEYEVENT_KEYUP : KEYEVENT_RAWKEYDOWN);
}

bool KeyEventTranslator::IsModifierRelease(const PlatformKey& key) {
  const uint64_t flag = FlagOfModifierKey(key.key_code);
  // The flags show the state after the change. Key 56 with the Shift flag set is a press, and the
  // same key with the flag gone is a release. For Caps Lock (57) the flag follows the lock, so
  // turning it off reads as a release. Keys without a flag are never releases here.
  return key.type == platform::EventType::kFlagsChanged && flag && !(key.modifier_flags & flag);
}

bool KeyEventTranslator::ProducesText(const CefKeyEvent& event) {
  // Command and Control make a shortcut out of a character. Option is not checked, since on a Mac
  // it is used to type characters.
  if (event.modifiers & (EVENTFLAG_COMMAND_DOWN | EVENTFLAG_CONTROL_DOWN))
    return false;
  // 0x03 counts as text because ToDispatchParams sends it as a carriage return.
  return IsPrintable(event.character) || event.character == u'\r' || event.character == 0x03;
}

int KeyEventTranslator::ToPageModifiers(uint32_t cef_modifiers) {
  // The page's bits are Alt 1, Control 2, Meta 4 and Shift 8. Command is sent as Control and
  // Control as Meta, in line with the roles in DomKeys, so Command with Shift gives 2 | 8 = 10.
  // Caps Lock has no bit.
  int modifiers = 0;
  if (cef_modifiers & EVENTFLAG_ALT_DOWN)
    modifiers |= 1;
  if (cef_modifiers & EVENTFLAG_COMMAND_DOWN)
    modifiers |= 2;
  if (cef_modifiers & EVENTFLAG_CONTROL_DOWN)
    modifiers |= 4;
  if (cef_modifiers & EVENTFLAG_SHIFT_DOWN)
    modifiers |= 8;
  return modifiers;
}

cef_engine::protocol::input::DispatchKeyEvent KeyEventTranslator::ToDispatchParams(
    const CefKeyEvent& event) {
  cef_engine::protocol::input::DispatchKeyEvent params{
      .type = PageType(event.type), .modifiers = ToPageModifiers(event.modifiers)};
  const DomKey* dom_key = FindDomKey(event.native_key_code);
  // The event's own key code wins; the table only fills in for one that is 0, as in an event that
  // carries just a native code.
  int key_code = event.windows_key_code;
  if (dom_key) {
    params.code = dom_key->code;
    if (!key_code)
      key_code = dom_key->key_code;
    if (dom_key->keypad)
      params.location = 3;
  }
  params.windows_virtual_key_code = key_code;
  // Gets the Windows code as well; the event's mac key code is used for the lookup only.
  params.native_virtual_key_code = key_code;
  // The table's name goes first, so Enter is sent as "Enter" and not as its character. A key with
  // neither a name nor a printable character leaves `key` unset.
  if (dom_key && *dom_key->key)
    params.key = dom_key->key;
  else if (IsPrintable(event.character))
    params.key = Utf8(event.character);
  // A raw key down carries no text even for a letter; the text comes with the character event, so
  // nothing is typed twice. Key 36 as a character event has code and key "Enter", key code 13 and
  // text "\r".
  if ((event.type == KEYEVENT_KEYDOWN || event.type == KEYEVENT_CHAR) && ProducesText(event)) {
    const std::string text = event.character == 0x03 ? "\r" : Utf8(event.character);
    params.text = text;
    // When the unmodified character is not printable, as with Enter, the text itself stands in for
    // it.
    params.unmodified_text =
        IsPrintable(event.unmodified_character) ? Utf8(event.unmodified_character) : text;
  }
  return params;
}

}  // namespace cef_internal
