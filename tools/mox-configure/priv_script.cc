/*
 * Calls the shared runner without an observer; a list of more than four arguments is dropped
 * whole, not shortened.
 */
#include "tools/mox-configure/priv_script.h"

namespace {

constexpr size_t kMostArguments = 4;

}  // namespace

ScriptResult privScript(const std::string& path, const std::vector<std::string>& arguments) {
  const bool passed = !arguments.empty() && arguments.size() <= kMostArguments;
  return RunPrivilegedScript(path, passed ? arguments : std::vector<std::string>(), "");
}
