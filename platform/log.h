#ifndef PLATFORM_LOG_H_
#define PLATFORM_LOG_H_

#include <string>

namespace platform {

// The NSLog stand-in.
class Log {
 public:
  // Writes `message` to the system log (syslog, LOG_NOTICE) and, as one line, to standard
  // error. Callable on any thread.
  static void Write(const std::string& message);
};

}  // namespace platform

#endif  // PLATFORM_LOG_H_
