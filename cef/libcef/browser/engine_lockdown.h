#ifndef CEF_LIBCEF_BROWSER_ENGINE_LOCKDOWN_H_
#define CEF_LIBCEF_BROWSER_ENGINE_LOCKDOWN_H_

#include <string>

#include "libcef/devtools/chromium_launcher.h"

namespace cef_internal {

// Adds to `options` what keeps the engine from going out by itself, past every handler: the
// features that no handler can decide are off (each named with its reason in
// engine_lockdown.cc), and the desktop programs the engine would start itself for external
// protocols are stand-ins in the profile folder that do nothing. Call once the options name
// their profile folder; false with `error` set when the stand-ins cannot be made (the engine
// must not start then).
bool LockDownEngine(cef_engine::devtools::LaunchOptions* options, std::string* error);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_ENGINE_LOCKDOWN_H_
