#ifndef CEF_LIBCEF_VIEW_KEY_EVENT_TRANSLATOR_H_
#define CEF_LIBCEF_VIEW_KEY_EVENT_TRANSLATOR_H_

#include <cstdint>
#include <string>

#include "include/internal/cef_types_wrappers.h"
#include "libcef/devtools/protocol/protocol.h"
#include "platform/event.h"

namespace cef_internal {

// A key event as the window system gave it (the parts of a platform::Event the translation
// reads).
struct PlatformKey {
  platform::EventType type = platform::EventType::kKeyDown;
  uint64_t modifier_flags = 0;  // platform::kEventModifierFlag... bits
  uint16_t key_code = 0;        // macOS virtual key code
  std::string characters;       // UTF-8
  std::string characters_ignoring_modifiers;

  // The key parts of `event`.
  static PlatformKey FromEvent(const platform::Event& event);
};

// Translates keys: window system -> CefKeyEvent (modifiers in the roles of the mac keys:
// Linux Control -> EVENTFLAG_COMMAND_DOWN, Super -> EVENTFLAG_CONTROL_DOWN, Alt ->
// EVENTFLAG_ALT_DOWN) -> the page's key event, which names the physical keys again (Linux
// Control reaches the page as Control). No state; any thread.
class KeyEventTranslator {
 public:
  // The cef_event_flags_t bits of platform modifier flags.
  static uint32_t ToCefModifiers(uint64_t platform_flags);
  // The CefKeyEvent of `key` with `type`: modifiers (plus EVENTFLAG_IS_KEY_PAD for keypad
  // keys), the first UTF-16 unit of the characters with and without modifiers (0 for
  // modifier keys), the mac key code as native key code and the DOM key code.
  static CefKeyEvent ToCefKeyEvent(const PlatformKey& key, cef_key_event_type_t type);
  // The CefKeyEvent of a platform key event: a raw key down for a key down or a modifier
  // pressed, a key up for a key up or a modifier released.
  static CefKeyEvent FromPlatformEvent(const platform::Event& event);
  // True when a kFlagsChanged `key` releases its modifier (its own flag is clear).
  static bool IsModifierRelease(const PlatformKey& key);
  // True when `event` gives the page text (a character event follows its key down): a
  // printable character, or Return, without Command or Control held.
  static bool ProducesText(const CefKeyEvent& event);

  // The Input.dispatchKeyEvent parameters of `event`: its type (keyDown for both key downs,
  // so that the engine's own shortcuts never act; keyUp, char), the DOM key, code and key
  // code from the native key code, the text for key down and character events, and the
  // page's modifiers.
  static cef_engine::protocol::input::DispatchKeyEvent ToDispatchParams(const CefKeyEvent& event);
  // The page's modifier bits (Alt 1, Control 2, Meta 4, Shift 8) of cef_event_flags_t.
  static int ToPageModifiers(uint32_t cef_modifiers);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_KEY_EVENT_TRANSLATOR_H_
