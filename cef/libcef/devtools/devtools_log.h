#ifndef CEF_LIBCEF_DEVTOOLS_DEVTOOLS_LOG_H_
#define CEF_LIBCEF_DEVTOOLS_DEVTOOLS_LOG_H_

#include <functional>
#include <string>

namespace cef_engine::devtools {

enum class LogSeverity { kInfo, kWarning, kError };

using LogSink = std::function<void(LogSeverity severity, const std::string& message)>;

// Sends the client's log lines to |sink| from now on; an empty sink restores the default
// (standard error). Any thread.
void SetLogSink(LogSink sink);

// Writes one log line through the current sink. Any thread; the sink is called without a lock.
void Log(LogSeverity severity, const std::string& message);

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_DEVTOOLS_LOG_H_
