/*
 * Filters log lines by severity and writes them to standard error. A LogMessage gathers streamed
 * text while it lives; its destructor adds the prefix, writes the line and, for FATAL, aborts. The
 * minimum comes from an installed source function or, without one, from this module's own setting.
 * Both are atomics read afresh at each check, so a change applies from the next check on.
 */
#include "include/base/cef_logging.h"

#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/log_severity.h"

namespace logging {
namespace {

std::atomic<LogSeverity> g_local_min_severity{LOGGING_WARNING};
std::atomic<internal::MinSeveritySource> g_min_severity_source{nullptr};

LogSeverity MinSeverity() {
  const internal::MinSeveritySource source = g_min_severity_source.load();
  // The pointer is loaded once, so a concurrent store of null cannot fall between the test and the
  // call. While a source is set, the local minimum has no effect here.
  return source ? source() : g_local_min_severity.load();
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LOGGING_INFO:
      return "INFO";
    case LOGGING_WARNING:
      return "WARNING";
    case LOGGING_ERROR:
      return "ERROR";
    default:
      return "FATAL";
  }
}

// "[MMDD/HHMMSS.mmm:SEVERITY:file.cc(line)] "
std::string LinePrefix(const char* file, int line, LogSeverity severity) {
  timeval now;
  gettimeofday(&now, nullptr);
  tm local;
  localtime_r(&now.tv_sec, &local);
  const char* slash = std::strrchr(file, '/');
  char prefix[512];
  std::snprintf(prefix, sizeof(prefix), "[%02d%02d/%02d%02d%02d.%03d:%s:%s(%d)] ",
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(now.tv_usec / 1000), SeverityName(severity),
                slash ? slash + 1 : file, line);
  return prefix;
}

// One write, so that lines of different threads do not mix.
void WriteToStandardError(const std::string& text) {
  size_t written = 0;
  // A short write resumes at the first unwritten byte; an error drops the rest.
  while (written < text.size()) {
    const ssize_t result = write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (result <= 0)
      return;
    written += static_cast<size_t>(result);
  }
}

}  // namespace

namespace internal {

void SetMinSeveritySource(MinSeveritySource source) {
  g_min_severity_source.store(source);
}

LogSeverity LocalMinSeverity() {
  return g_local_min_severity.load();
}

void SetLocalMinSeverity(LogSeverity severity) {
  g_local_min_severity.store(severity);
}

LogSeverity MinSeverityForSettings(cef_log_severity_t severity) {
  switch (severity) {
    case LOGSEVERITY_WARNING:
      return LOGGING_WARNING;
    case LOGSEVERITY_ERROR:
      return LOGGING_ERROR;
    case LOGSEVERITY_FATAL:
      return LOGGING_FATAL;
    case LOGSEVERITY_DISABLE:
      return kLoggingDisabled;
    default:
      return LOGGING_INFO;
  }
}

}  // namespace internal

bool ShouldCreateLogMessage(LogSeverity severity) {
  // With the minimum at kLoggingDisabled (4), FATAL (3) fails the second test, yet the message
  // must exist because its destructor aborts.
  return severity >= LOGGING_FATAL || severity >= MinSeverity();
}

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : file_(file), line_(line), severity_(severity) {}

LogMessage::LogMessage(const char* file, int line, const char* condition)
    : LogMessage(file, line, LOGGING_FATAL) {
  stream_ << "Check failed: " << condition << ". ";
}

LogMessage::~LogMessage() {
  // Asked again because CHECK builds its message without ShouldCreateLogMessage, and a FATAL one
  // arrives even when logging is disabled: it then aborts silently.
  if (severity_ >= MinSeverity())
    WriteToStandardError(LinePrefix(file_, line_, severity_) + stream_.str() + "\n");
  if (severity_ >= LOGGING_FATAL)
    std::abort();
}

}  // namespace logging
