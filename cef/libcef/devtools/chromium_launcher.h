#ifndef CEF_LIBCEF_DEVTOOLS_CHROMIUM_LAUNCHER_H_
#define CEF_LIBCEF_DEVTOOLS_CHROMIUM_LAUNCHER_H_

#include <json/value.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace cef_engine::devtools {

// What Chromium is started with.
struct LaunchOptions {
  // A path, or a name looked up on PATH; empty means "chromium".
  std::string executable;
  // The profile folder (--user-data-dir); created when missing. Chromium's output is
  // appended to "chromium.log" in it.
  std::string profile_dir;
  // "--name" or "--name=value" switches, passed before the fixed ones (so a fixed switch
  // wins over an extra one of the same name). Anything else is logged and left out.
  std::vector<std::string> extra_switches;
  // Preferences written into the profile's "Default/Preferences" before the start, over what
  // that file holds (objects merged member by member); null for none.
  Json::Value preferences;
  // A folder searched before PATH for the programs Chromium starts; empty for none.
  std::string programs_folder;
};

// A started Chromium: its pid (also its process group) and our ends of the debugging pipe.
struct LaunchedChromium {
  pid_t pid = -1;
  int command_fd = -1;  // we write commands; the child reads them on its fd 3
  int message_fd = -1;  // we read replies and events; the child writes them on its fd 4
};

// The name of Chromium's output file inside the profile folder.
inline constexpr char kChromiumLogFileName[] = "chromium.log";

// Chromium's arguments after the program name: the extra switches, then the headless,
// pipe, profile and quiet-start switches, --no-sandbox when running as root,
// --no-startup-window (no default target: every page is made with Target.createTarget) and
// --disable-back-forward-cache (back and forward load their page again, so that request
// interception sees every history navigation).
std::vector<std::string> BuildChromiumArguments(const LaunchOptions& options);

// The executable to start: |name| itself when it holds a '/', else its first match on PATH.
// nullopt with |error| set when there is none that can be executed.
std::optional<std::string> FindExecutable(const std::string& name, std::string* error);

// Starts Chromium without a shell: stdin from /dev/null, stdout and stderr to the log file,
// the pipe on fds 3 and 4, no other fd inherited, in a process group of its own, with the
// options' preferences in its profile and their programs folder first on its PATH.
// nullopt with |error| set (a sentence naming the cause) when it cannot be started.
std::optional<LaunchedChromium> LaunchChromium(const LaunchOptions& options, std::string* error);

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_CHROMIUM_LAUNCHER_H_
