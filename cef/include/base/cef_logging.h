#ifndef CEF_INCLUDE_BASE_CEF_LOGGING_H_
#define CEF_INCLUDE_BASE_CEF_LOGGING_H_

#include <sstream>

// The framework's log: LOG(INFO|WARNING|ERROR|FATAL) << ...; writes one line
// "[MMDD/HHMMSS.mmm:SEVERITY:file.cc(line)] message" to standard error when the severity is at
// least the minimum (WARNING until CefInitialize, then CefSettings.log_severity). FATAL lines and
// failed checks abort the process after writing.
namespace logging {

using LogSeverity = int;
constexpr LogSeverity LOGGING_INFO = 0;
constexpr LogSeverity LOGGING_WARNING = 1;
constexpr LogSeverity LOGGING_ERROR = 2;
constexpr LogSeverity LOGGING_FATAL = 3;

// True when a LOG of `severity` must be built: it is written, or it is FATAL (which aborts even
// when not written). Any thread.
bool ShouldCreateLogMessage(LogSeverity severity);

// One log line, written (and for FATAL, the process aborted) when the object is destroyed.
class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  // A failed check: FATAL, the text starting "Check failed: " + `condition` + ". ".
  LogMessage(const char* file, int line, const char* condition);
  ~LogMessage();
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;
};

// Turns the stream expression of a LOG into void, so that it can stand in a conditional.
class LogMessageVoidify {
 public:
  void operator&(std::ostream&) {}
};

}  // namespace logging

#define CEF_LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::logging::LogMessageVoidify() & (stream)

#define LOG_IS_ON(severity) (::logging::ShouldCreateLogMessage(::logging::LOGGING_##severity))

// Writes a line of `severity` (INFO, WARNING, ERROR or FATAL).
#define LOG(severity)                                                                      \
  CEF_LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, ::logging::LOGGING_##severity) \
                      .stream(),                                                           \
                  LOG_IS_ON(severity))

// Programmer errors: when `condition` is false, writes "Check failed: <condition>. " and what
// is streamed after it, then aborts.
#define CHECK(condition) \
  CEF_LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, #condition).stream(), !(condition))

#if defined(NDEBUG) && !defined(DCHECK_ALWAYS_ON)
#define DCHECK_IS_ON() 0
#else
#define DCHECK_IS_ON() 1
#endif

// CHECK in debug builds; in release builds the condition is compiled but not evaluated.
#define DCHECK(condition)                                                          \
  CEF_LAZY_STREAM(::logging::LogMessage(__FILE__, __LINE__, #condition).stream(), \
                  DCHECK_IS_ON() && !(condition))

// Marks code that must not run: DCHECK(false).
#define NOTREACHED() DCHECK(false)

#endif  // CEF_INCLUDE_BASE_CEF_LOGGING_H_
