#ifndef MAC_VEKTESSARY_SOURCE_CLIENT_HANDLER_MAC_KEY_FILTER_H_
#define MAC_VEKTESSARY_SOURCE_CLIENT_HANDLER_MAC_KEY_FILTER_H_

#include <cstdint>

namespace client {

// What the keyboard filter does with one key event before the page sees it.
enum class KeyAction {
  kPassToPage,
  kSwallow,
  // Ends the browser at once (Command-Q).
  kTerminate,
  // Covers the window with the warning overlay; the event is swallowed.
  kShowOverlay,
  // Takes the overlay away (Escape); the event is swallowed.
  kRemoveOverlay,
};

// One key event as the filter reads it.
struct KeyInput {
  // cef_event_flags_t bits.
  uint32_t modifiers = 0;
  char16_t character = 0;
  // The mac virtual key code.
  int native_key_code = 0;
};

// Which keys reach the page: Command shortcuts other than a few editing ones are
// swallowed, Command-Q ends the browser, and Command with Shift, Control or Option (the
// screen-capture family) brings up the warning overlay unless screen capture is allowed.
class KeyFilter {
 public:
  static KeyAction Decide(const KeyInput& key, bool print_screen_allowed,
                          bool overlay_shown);
};

}  // namespace client

#endif  // MAC_VEKTESSARY_SOURCE_CLIENT_HANDLER_MAC_KEY_FILTER_H_
