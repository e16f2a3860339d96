/*
 * Translates Qt key numbers, modifiers and X11 state into macOS virtual key codes, fixed
 * characters and modifier flags. Key lookups use two tables, one for the numeric keypad and one
 * for the rest; a keypad key that its own table lacks is looked up in the main one. The tables are
 * built at first use and not changed afterwards.
 */
#include "platform/qt/key_codes.h"

#include <unordered_map>

#include "platform/event.h"

namespace platform::qt {

namespace {

// macOS function-key characters (NSUpArrowFunctionKey...).
constexpr char16_t kUpArrow = 0xF700;
constexpr char16_t kDownArrow = 0xF701;
constexpr char16_t kLeftArrow = 0xF702;
constexpr char16_t kRightArrow = 0xF703;
// F2 to F20 count up from here in the main table: F20 is kF1 + 19, 0xF704 + 0x13 = 0xF717. The
// sums are ints, and the braces accept them only because they are constants that fit char16_t.
constexpr char16_t kF1 = 0xF704;
constexpr char16_t kInsert = 0xF727;
constexpr char16_t kForwardDelete = 0xF728;
constexpr char16_t kHome = 0xF729;
constexpr char16_t kEnd = 0xF72B;
constexpr char16_t kPageUp = 0xF72C;
constexpr char16_t kPageDown = 0xF72D;
constexpr char16_t kHelp = 0xF746;

// Both characters of a US key lead to the same code: Key_1 and Key_Exclam give 18. An entry
// without a character leaves MacKey::character at 0. The map is never deleted, so lookups still
// work while static objects are being destroyed.
const std::unordered_map<int, MacKey>& MainKeys() {
  static const auto* keys = new std::unordered_map<int, MacKey>{
      {Qt::Key_A, {0}}, {Qt::Key_S, {1}}, {Qt::Key_D, {2}}, {Qt::Key_F, {3}},
      {Qt::Key_H, {4}}, {Qt::Key_G, {5}}, {Qt::Key_Z, {6}}, {Qt::Key_X, {7}},
      {Qt::Key_C, {8}}, {Qt::Key_V, {9}}, {Qt::Key_B, {11}}, {Qt::Key_Q, {12}},
      {Qt::Key_W, {13}}, {Qt::Key_E, {14}}, {Qt::Key_R, {15}}, {Qt::Key_Y, {16}},
      {Qt::Key_T, {17}}, {Qt::Key_O, {31}}, {Qt::Key_U, {32}}, {Qt::Key_I, {34}},
      {Qt::Key_P, {35}}, {Qt::Key_L, {37}}, {Qt::Key_J, {38}}, {Qt::Key_K, {40}},
      {Qt::Key_N, {45}}, {Qt::Key_M, {46}},
      // Digits and what Shift makes of them on the US layout.
      {Qt::Key_1, {18}}, {Qt::Key_Exclam, {18}}, {Qt::Key_2, {19}}, {Qt::Key_At, {19}},
      {Qt::Key_3, {20}}, {Qt::Key_NumberSign, {20}}, {Qt::Key_4, {21}},
      {Qt::Key_Dollar, {21}}, {Qt::Key_6, {22}}, {Qt::Key_AsciiCircum, {22}},
      {Qt::Key_5, {23}}, {Qt::Key_Percent, {23}}, {Qt::Key_9, {25}},
      {Qt::Key_ParenLeft, {25}}, {Qt::Key_7, {26}}, {Qt::Key_Ampersand, {26}},
      {Qt::Key_8, {28}}, {Qt::Key_Asterisk, {28}}, {Qt::Key_0, {29}},
      {Qt::Key_ParenRight, {29}},
      // Punctuation.
      {Qt::Key_Equal, {24}}, {Qt::Key_Plus, {24}}, {Qt::Key_Minus, {27}},
      {Qt::Key_Underscore, {27}}, {Qt::Key_BracketRight, {30}}, {Qt::Key_BraceRight, {30}},
      {Qt::Key_BracketLeft, {33}}, {Qt::Key_BraceLeft, {33}}, {Qt::Key_Apostrophe, {39}},
      {Qt::Key_QuoteDbl, {39}}, {Qt::Key_Semicolon, {41}}, {Qt::Key_Colon, {41}},
      {Qt::Key_Backslash, {42}}, {Qt::Key_Bar, {42}}, {Qt::Key_Comma, {43}},
      {Qt::Key_Less, {43}}, {Qt::Key_Slash, {44}}, {Qt::Key_Question, {44}},
      {Qt::Key_Period, {47}}, {Qt::Key_Greater, {47}}, {Qt::Key_QuoteLeft, {50}},
      {Qt::Key_AsciiTilde, {50}},
      // Keys with fixed characters.
      {Qt::Key_Return, {36, u'\r'}}, {Qt::Key_Enter, {76, 0x03}}, {Qt::Key_Tab, {48, u'\t'}},
      {Qt::Key_Backtab, {48, 0x19}}, {Qt::Key_Space, {49, u' '}},
      {Qt::Key_Backspace, {51, 0x7F}}, {Qt::Key_Escape, {53, 0x1B}},
      {Qt::Key_Delete, {117, kForwardDelete}}, {Qt::Key_Insert, {114, kInsert}},
      {Qt::Key_Help, {114, kHelp}}, {Qt::Key_Home, {115, kHome}},
      {Qt::Key_End, {119, kEnd}}, {Qt::Key_PageUp, {116, kPageUp}},
      {Qt::Key_PageDown, {121, kPageDown}}, {Qt::Key_Left, {123, kLeftArrow}},
      {Qt::Key_Right, {124, kRightArrow}}, {Qt::Key_Down, {125, kDownArrow}},
      {Qt::Key_Up, {126, kUpArrow}},
      {Qt::Key_F1, {122, kF1}}, {Qt::Key_F2, {120, kF1 + 1}}, {Qt::Key_F3, {99, kF1 + 2}},
      {Qt::Key_F4, {118, kF1 + 3}}, {Qt::Key_F5, {96, kF1 + 4}}, {Qt::Key_F6, {97, kF1 + 5}},
      {Qt::Key_F7, {98, kF1 + 6}}, {Qt::Key_F8, {100, kF1 + 7}}, {Qt::Key_F9, {101, kF1 + 8}},
      {Qt::Key_F10, {109, kF1 + 9}}, {Qt::Key_F11, {103, kF1 + 10}},
      {Qt::Key_F12, {111, kF1 + 11}}, {Qt::Key_F13, {105, kF1 + 12}},
      {Qt::Key_F14, {107, kF1 + 13}}, {Qt::Key_F15, {113, kF1 + 14}},
      {Qt::Key_F16, {106, kF1 + 15}}, {Qt::Key_F17, {64, kF1 + 16}},
      {Qt::Key_F18, {79, kF1 + 17}}, {Qt::Key_F19, {80, kF1 + 18}},
      {Qt::Key_F20, {90, kF1 + 19}},
      // Modifier keys in their macOS roles.
      {Qt::Key_Control, {55}}, {Qt::Key_Shift, {56}}, {Qt::Key_CapsLock, {57}},
      {Qt::Key_Alt, {58}}, {Qt::Key_Meta, {59}}, {Qt::Key_Super_L, {59}},
      {Qt::Key_Super_R, {62}}, {Qt::Key_AltGr, {61}},
      {Qt::Key_VolumeUp, {72}}, {Qt::Key_VolumeDown, {73}}, {Qt::Key_VolumeMute, {74}},
  };
  return *keys;
}

// The digits run from 82 for 0 to 89 for 7, then skip to 91 for 8, as 90 is F20 in the main table.
// Enter is in both tables, so it gives 76 with or without the keypad flag.
const std::unordered_map<int, MacKey>& KeypadKeys() {
  static const auto* keys = new std::unordered_map<int, MacKey>{
      {Qt::Key_0, {82}}, {Qt::Key_1, {83}}, {Qt::Key_2, {84}}, {Qt::Key_3, {85}},
      {Qt::Key_4, {86}}, {Qt::Key_5, {87}}, {Qt::Key_6, {88}}, {Qt::Key_7, {89}},
      {Qt::Key_8, {91}}, {Qt::Key_9, {92}}, {Qt::Key_Period, {65}}, {Qt::Key_Comma, {65}},
      {Qt::Key_Asterisk, {67}}, {Qt::Key_Plus, {69}}, {Qt::Key_Slash, {75}},
      {Qt::Key_Minus, {78}}, {Qt::Key_Equal, {81}}, {Qt::Key_Clear, {71}},
      {Qt::Key_Enter, {76, 0x03}},
  };
  return *keys;
}

}  // namespace

std::optional<MacKey> MacKeyForQtKey(int qt_key, bool keypad) {
  if (keypad) {
    // Key_4 gives 86 here but 21 from the main table. With Num Lock off the same key comes as
    // Key_Left, which is missing here and falls through to 123.
    auto found = KeypadKeys().find(qt_key);
    if (found != KeypadKeys().end())
      return found->second;
  }
  auto found = MainKeys().find(qt_key);
  if (found == MainKeys().end())
    return std::nullopt;
  return found->second;
}

// ViewWidget uses this to send a key to FlagsChanged instead of KeyDown or KeyUp. Num Lock is not
// listed and counts as an ordinary key.
bool IsModifierKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
      return true;
    default:
      return false;
  }
}

uint64_t MacModifierFlags(Qt::KeyboardModifiers modifiers, uint32_t x11_state) {
  uint64_t flags = 0;
  if (modifiers & Qt::ShiftModifier)
    flags |= kEventModifierFlagShift;
  if (modifiers & Qt::ControlModifier)
    flags |= kEventModifierFlagCommand;
  if (modifiers & Qt::MetaModifier)
    flags |= kEventModifierFlagControl;
  if (modifiers & Qt::AltModifier)
    flags |= kEventModifierFlagOption;
  // Qt::KeyboardModifiers has no Caps Lock bit, so it comes from X11: state 3 & mask 2 is non-zero
  // and sets the flag, while the Shift bit of that state is ignored. A state of 0 leaves the flag
  // clear.
  if (x11_state & kX11LockMask)
    flags |= kEventModifierFlagCapsLock;
  return flags;
}

}  // namespace platform::qt
