#ifndef CEF_LIBCEF_VIEWS_ACCELERATORS_H_
#define CEF_LIBCEF_VIEWS_ACCELERATORS_H_

#include <map>
#include <optional>

#include "include/internal/cef_types_wrappers.h"

namespace cef_internal {

// A window's accelerators: a DOM key code with exactly some of Shift, Control (Linux's
// Control key, EVENTFLAG_COMMAND_DOWN in key events) and Alt, each naming a command.
class Accelerators {
 public:
  // A later command for the same keys replaces the earlier one.
  void Set(int command_id, int key_code, bool shift, bool ctrl, bool alt);
  // The command whose keys a raw key down `event` presses; none for any other event.
  std::optional<int> Match(const CefKeyEvent& event) const;

 private:
  struct Keys {
    int key_code;
    bool shift;
    bool ctrl;
    bool alt;

    auto operator<=>(const Keys&) const = default;
  };

  std::map<Keys, int> commands_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_ACCELERATORS_H_
