#include "platform/log.h"

#include <errno.h>
#include <syslog.h>
#include <unistd.h>

#include <mutex>

namespace platform {

void Log::Write(const std::string& message) {
  static std::once_flag opened;
  std::call_once(opened, [] { openlog(nullptr, LOG_PID, LOG_USER); });
  syslog(LOG_NOTICE, "%s", message.c_str());
  std::string line = message;
  if (line.empty() || line.back() != '\n')
    line += '\n';
  // One write per line, so that lines of different threads do not interleave.
  for (size_t written = 0; written < line.size();) {
    const ssize_t result = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (result < 0 && errno == EINTR)
      continue;
    if (result <= 0)
      break;
    written += static_cast<size_t>(result);
  }
}

}  // namespace platform
