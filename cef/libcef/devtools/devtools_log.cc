/*
 * Passes log lines to one process-wide sink, or to standard error while none is set.
 */
#include "libcef/devtools/devtools_log.h"

#include <iostream>
#include <mutex>

namespace cef_engine::devtools {

namespace {

std::mutex& SinkMutex() {
  // Built on first use, so logging works even during static initialisation.
  static std::mutex mutex;
  return mutex;
}

LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::kInfo:
      return "INFO";
    case LogSeverity::kWarning:
      return "WARNING";
    case LogSeverity::kError:
      return "ERROR";
  }
  return "";
}

}  // namespace

void SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

void Log(LogSeverity severity, const std::string& message) {
  LogSink sink;
  {
    std::lock_guard<std::mutex> lock(SinkMutex());
    // Copied so that the sink runs after the unlock and may itself call Log() or SetLogSink()
    // without deadlock.
    sink = CurrentSink();
  }
  if (sink) {
    sink(severity, message);
    return;
  }
  std::cerr << "[devtools " << SeverityName(severity) << "] " << message << std::endl;
}

}  // namespace cef_engine::devtools
