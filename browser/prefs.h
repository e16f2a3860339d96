#ifndef BROWSER_PREFS_H_
#define BROWSER_PREFS_H_

#include <optional>

#include "include/internal/cef_types_wrappers.h"

// The show state and bounds a window reopens with, kept in the framework's global preference
// "quillet.window_restore". Main thread.
namespace client::prefs {

// The show state from the switch "initial-show-state", else from the preference with its
// bounds, kept inside the work area of their display. True when a show state was found; only
// what was found is written.
bool LoadWindowRestorePreferences(cef_show_state_t& show_state,
                                  std::optional<CefRect>& bounds);

// Stores `show_state` and `bounds`; the framework's answer (false while the preference is not
// registered).
bool SaveWindowRestorePreferences(cef_show_state_t show_state,
                                  const std::optional<CefRect>& bounds);

}  // namespace client::prefs

#endif  // BROWSER_PREFS_H_
