#ifndef TOOLS_COMMON_PRIVILEGED_SCRIPT_H_
#define TOOLS_COMMON_PRIVILEGED_SCRIPT_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The most bytes of a script's output read, copied and turned into text at a time.
inline constexpr size_t kScriptOutputChunkSize = 128;

// What a privileged script gave its caller.
struct ScriptResult {
  // The text of the last chunk of output; the caller's fallback when the script wrote
  // nothing or could not run; nullopt when those bytes are not valid UTF-8.
  std::optional<std::string> text;
  // The script's exit status; pkexec's 126 or 127 when the authorisation was refused; -1
  // when nothing was started or a signal ended the script.
  int exit_status = -1;
};

// Called with the text of each chunk of output (nullopt when it is not valid UTF-8) before
// the chunk is copied to standard output.
using ScriptChunkObserver = std::function<void(const std::optional<std::string>& text)>;

// Runs "/bin/sh `script` `arguments`..." as root through platform::Authorization, after
// logging "Running script" with the path. A script that others than root or this program's
// owner could change (a link, not a regular file, another owner, writable by group or
// others) is refused on standard error and in the log, and nothing runs. The script's
// output is copied to standard output in chunks of at most kScriptOutputChunkSize bytes as
// they arrive; the call returns once the output has ended and the script has exited. Main
// thread; blocks meanwhile.
ScriptResult RunPrivilegedScript(const std::string& script,
                                 const std::vector<std::string>& arguments,
                                 const std::optional<std::string>& fallback,
                                 const ScriptChunkObserver& observe_chunk = {});

// `text` as a log line shows it: "(null)" for none.
std::string TextOrNull(const std::optional<std::string>& text);

#endif  // TOOLS_COMMON_PRIVILEGED_SCRIPT_H_
