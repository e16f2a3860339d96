/*
 * Checks KeyFilter::Decide against a table of key presses, combined with whether screen capture is
 * allowed and whether the overlay is up. Decide gets its whole input as arguments, so the rows do
 * not depend on their order. The rows cover plain Command shortcuts, Command with a second
 * modifier, and Escape.
 */
#include <gtest/gtest.h>

#include "include/internal/cef_types.h"
#include "mac/VekTessary/Source/client_handler_mac_key_filter.h"

namespace client {
namespace {

constexpr uint32_t kCommand = EVENTFLAG_COMMAND_DOWN;
constexpr uint32_t kShift = EVENTFLAG_SHIFT_DOWN;
constexpr uint32_t kControl = EVENTFLAG_CONTROL_DOWN;
constexpr uint32_t kOption = EVENTFLAG_ALT_DOWN;
// Caps Lock arrives in the same mask as the other modifiers. Command-C must give the same answer
// with it on, so a filter cannot simply compare the whole mask with Command.
constexpr uint32_t kCapsLock = EVENTFLAG_CAPS_LOCK_ON;
constexpr int kEscape = 53;

struct Case {
  const char* name;
  uint32_t modifiers;
  // What the key types under its modifiers, so Shift-3 is '#' with key code 20. Escape types 27,
  // while its key code is 53.
  char16_t character;
  int key_code;
  // Whether screen capture is allowed. It turns Command-Shift-3 from kShowOverlay into
  // kPassToPage, but Command-R stays swallowed.
  bool allowed;
  // Whether the overlay is already up. Command-Shift-4 then passes to the page, as there is
  // nothing more to show.
  bool overlay;
  KeyAction expected;
};

TEST(KeyFilterTest, DecidesEveryKeyAsTheLockDownAsks) {
  // A second modifier takes a key out of the shortcut group: Command-C passes, yet Command-Shift-C
  // shows the overlay. The same rule explains Escape with the overlay up: with Command it is
  // swallowed like another shortcut, and with Command-Shift it passes because the overlay is
  // already there.
  const Case cases[] = {
      // Command shortcuts: a few editing letters reach the page, Q ends the browser.
      {"Command-C", kCommand, u'c', 8, false, false, KeyAction::kPassToPage},
      {"Command-V", kCommand, u'v', 9, false, false, KeyAction::kPassToPage},
      {"Command-X", kCommand, u'x', 7, false, false, KeyAction::kPassToPage},
      {"Command-B", kCommand, u'b', 11, false, false, KeyAction::kPassToPage},
      {"Command-I", kCommand, u'i', 34, false, false, KeyAction::kPassToPage},
      {"Command-U", kCommand, u'u', 32, false, false, KeyAction::kPassToPage},
      {"Command-0", kCommand, u'0', 29, false, false, KeyAction::kPassToPage},
      {"Command-C with Caps Lock", kCommand | kCapsLock, u'c', 8, false, false,
       KeyAction::kPassToPage},
      {"Command-A", kCommand, u'a', 0, false, false, KeyAction::kSwallow},
      {"Command-W", kCommand, u'w', 13, false, false, KeyAction::kSwallow},
      {"Command-R", kCommand, u'r', 15, false, false, KeyAction::kSwallow},
      {"Command-D (between allowed letters)", kCommand, u'd', 2, false, false,
       KeyAction::kSwallow},
      {"Command-Y (past the allowed letters)", kCommand, u'y', 16, false, false,
       KeyAction::kSwallow},
      {"Command-R with screen capture allowed", kCommand, u'r', 15, true, false,
       KeyAction::kSwallow},
      {"Command-W while the overlay is up", kCommand, u'w', 13, false, true,
       KeyAction::kSwallow},
      {"Command-Q", kCommand, u'q', 12, false, false, KeyAction::kTerminate},
      {"Command-Q while the overlay is up", kCommand, u'q', 12, false, true,
       KeyAction::kTerminate},
      // The screen-capture family.
      {"Command-Shift-3", kCommand | kShift, u'#', 20, false, false, KeyAction::kShowOverlay},
      {"Command-Shift-4 with the overlay up", kCommand | kShift, u'$', 21, false, true,
       KeyAction::kPassToPage},
      {"Command-Control-C", kCommand | kControl, u'c', 8, false, false,
       KeyAction::kShowOverlay},
      {"Command-Option-I", kCommand | kOption, u'i', 34, false, false,
       KeyAction::kShowOverlay},
      {"Command-Shift-C (an editing letter)", kCommand | kShift, u'C', 8, false, false,
       KeyAction::kShowOverlay},
      {"Command-Shift-3 with screen capture allowed", kCommand | kShift, u'#', 20, true,
       false, KeyAction::kPassToPage},
      {"Option-Shift without Command", kOption | kShift, u'A', 0, false, false,
       KeyAction::kPassToPage},
      {"Control-Shift without Command", kControl | kShift, u'A', 0, false, false,
       KeyAction::kPassToPage},
      // Escape takes the overlay away unless Command is held.
      {"Escape with the overlay up", 0, 27, kEscape, false, true, KeyAction::kRemoveOverlay},
      {"Option-Escape with the overlay up", kOption, 27, kEscape, false, true,
       KeyAction::kRemoveOverlay},
      {"Escape with screen capture allowed", 0, 27, kEscape, true, true,
       KeyAction::kRemoveOverlay},
      {"Command-Escape with the overlay up", kCommand, 27, kEscape, false, true,
       KeyAction::kSwallow},
      {"Command-Shift-Escape with the overlay up", kCommand | kShift, 27, kEscape, false,
       true, KeyAction::kPassToPage},
      {"Escape without an overlay", 0, 27, kEscape, false, false, KeyAction::kPassToPage},
      {"a plain letter", 0, u'a', 0, false, true, KeyAction::kPassToPage},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the name printed with it tells which row
  // failed.
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFilter::Decide({c.modifiers, c.character, c.key_code}, c.allowed, c.overlay),
              c.expected)
        << c.name;
  }
}

}  // namespace
}  // namespace client
