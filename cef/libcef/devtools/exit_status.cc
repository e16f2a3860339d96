/*
 * Keeps only the raw wait status and decodes it with the sys/wait.h macros at each call. The code
 * and the signal number are extracted only after the matching test holds, as the macros require.
 */
#include "libcef/devtools/exit_status.h"

#include <string.h>
#include <sys/wait.h>

namespace cef_engine::devtools {

ExitStatus::ExitStatus(int wait_status) : wait_status_(wait_status) {}

bool ExitStatus::exited() const {
  return WIFEXITED(wait_status_);
}

int ExitStatus::exit_code() const {
  // -1 can't be mistaken for a real exit code, which is 0 to 255.
  return exited() ? WEXITSTATUS(wait_status_) : -1;
}

bool ExitStatus::signaled() const {
  return WIFSIGNALED(wait_status_);
}

int ExitStatus::signal_number() const {
  return signaled() ? WTERMSIG(wait_status_) : 0;
}

bool ExitStatus::success() const {
  return exited() && exit_code() == 0;
}

std::string ExitStatus::ToString() const {
  if (signaled()) {
    return "killed by signal " + std::to_string(signal_number()) + " (" +
           strsignal(signal_number()) + ")";
  }
  return "exit status " + std::to_string(exit_code());
}

}  // namespace cef_engine::devtools
