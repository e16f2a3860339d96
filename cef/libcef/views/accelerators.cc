/*
 * Maps key combinations to command ids and looks raw key downs up among them; Shift, Control and
 * Alt must match exactly, so a command for Ctrl+S doesn't answer Ctrl+Shift+S.
 */
#include "libcef/views/accelerators.h"

namespace cef_internal {

void Accelerators::Set(int command_id, int key_code, bool shift, bool ctrl, bool alt) {
  commands_[{key_code, shift, ctrl, alt}] = command_id;
}

std::optional<int> Accelerators::Match(const CefKeyEvent& event) const {
  // The Super key (EVENTFLAG_CONTROL_DOWN) is no accelerator modifier.
  if (event.type != KEYEVENT_RAWKEYDOWN || (event.modifiers & EVENTFLAG_CONTROL_DOWN))
    return std::nullopt;
  // Other modifier bits, such as caps lock, are left out and don't prevent a match.
  const Keys keys{event.windows_key_code, bool(event.modifiers & EVENTFLAG_SHIFT_DOWN),
                  bool(event.modifiers & EVENTFLAG_COMMAND_DOWN),
                  bool(event.modifiers & EVENTFLAG_ALT_DOWN)};
  const auto found = commands_.find(keys);
  return found == commands_.end() ? std::nullopt : std::optional<int>(found->second);
}

}  // namespace cef_internal
