/*
 * Decides the fate of a key event from its arguments alone, without keeping state, so the caller
 * must supply whether the overlay is up. Plain Command shortcuts are settled first, whatever the
 * screen-capture permission says.
 */
#include "mac/VekTessary/Source/client_handler_mac_key_filter.h"

#include "include/internal/cef_types.h"

namespace client {

namespace {

constexpr uint32_t kOtherModifiers =
    EVENTFLAG_SHIFT_DOWN | EVENTFLAG_CONTROL_DOWN | EVENTFLAG_ALT_DOWN;
constexpr int kEscapeKeyCode = 53;

// b, c, i, u, v and x: bits counted from 'b'.
constexpr uint32_t kAllowedCommandLetters = 0x580083;

// The range test keeps the shift between 0 and 22. For 'v' it is 20, and 0x580083 >> 20 is 5,
// whose low bit allows it; for 'w' it is 21, giving 2, which does not.
bool IsAllowedCommandLetter(char16_t character) {
  return character >= u'b' && character <= u'x' &&
         (kAllowedCommandLetters >> (character - u'b') & 1) != 0;
}

bool HasCommand(uint32_t modifiers) {
  return (modifiers & EVENTFLAG_COMMAND_DOWN) != 0;
}

bool HasOtherModifier(uint32_t modifiers) {
  return (modifiers & kOtherModifiers) != 0;
}

}  // namespace

KeyAction KeyFilter::Decide(const KeyInput& key, bool print_screen_allowed,
                            bool overlay_shown) {
  const uint32_t modifiers = key.modifiers;
  if (HasCommand(modifiers) && !HasOtherModifier(modifiers)) {
    if (key.character == u'q')
      return KeyAction::kTerminate;
    if (!IsAllowedCommandLetter(key.character) && key.character != u'0')
      return KeyAction::kSwallow;
  }

  // Below 9: Caps Lock, Shift and Control only, or Option alone.
  const bool small = modifiers < 9;
  if (print_screen_allowed || small) {
    // With the overlay up, Escape without modifiers removes it; without an overlay, Escape goes to
    // the page.
    if (overlay_shown && key.native_key_code == kEscapeKeyCode && modifiers <= 8)
      return KeyAction::kRemoveOverlay;
    return KeyAction::kPassToPage;
  }
  if (HasCommand(modifiers) && HasOtherModifier(modifiers) && !overlay_shown)
    return KeyAction::kShowOverlay;
  return KeyAction::kPassToPage;
}

}  // namespace client
