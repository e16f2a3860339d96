#ifndef PLATFORM_QT_KEY_CODES_H_
#define PLATFORM_QT_KEY_CODES_H_

#include <cstdint>
#include <optional>

#include <Qt>

namespace platform::qt {

// A key as macOS names it: its virtual key code and, for keys whose character macOS fixes
// (Return, arrows, function keys...), that character.
struct MacKey {
  uint16_t key_code;
  char16_t character = 0;
};

// The macOS key for a Qt key (on the US layout's positions); `keypad` for keys of the
// numeric keypad. None for keys macOS has no code for.
std::optional<MacKey> MacKeyForQtKey(int qt_key, bool keypad);

// Whether the key only changes modifiers (Shift, Control, Super, Alt, Caps Lock).
bool IsModifierKey(int qt_key);

// The kEventModifierFlag... bits for Qt's modifiers in the macOS roles (Control key ->
// Command, Super -> Control, Alt -> Option), with Caps Lock from the X11 state when known.
uint64_t MacModifierFlags(Qt::KeyboardModifiers modifiers, uint32_t x11_state);

// The X11 state bit of Caps Lock.
inline constexpr uint32_t kX11LockMask = 1 << 1;

}  // namespace platform::qt

#endif  // PLATFORM_QT_KEY_CODES_H_
