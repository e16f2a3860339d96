/*
 * Runs a script with at most one argument, which also serves as the fallback text, and logs each
 * chunk as it arrives.
 */
#include "tools/uninstaller/priv_script.h"

#include <vector>

#include "platform/log.h"

ScriptResult privScript(const std::string& path, const std::optional<std::string>& argument) {
  std::vector<std::string> arguments;
  if (argument)
    arguments.push_back(*argument);
  return RunPrivilegedScript(path, arguments, argument, [](const std::optional<std::string>& text) {
    platform::Log::Write(TextOrNull(text));
  });
}
