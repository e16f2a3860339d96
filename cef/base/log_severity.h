#ifndef CEF_BASE_LOG_SEVERITY_H_
#define CEF_BASE_LOG_SEVERITY_H_

#include "include/base/cef_logging.h"
#include "include/internal/cef_types.h"

// Where the LOG macros of a module find the minimum severity to write.
namespace logging::internal {

// A minimum above FATAL: nothing is written.
constexpr LogSeverity kLoggingDisabled = LOGGING_FATAL + 1;

// A function that answers the minimum; null means this module's own setting.
using MinSeveritySource = LogSeverity (*)();
void SetMinSeveritySource(MinSeveritySource source);

// This module's own minimum, LOGGING_WARNING until set.
LogSeverity LocalMinSeverity();
void SetLocalMinSeverity(LogSeverity severity);

// The macros' minimum for a CefSettings.log_severity; unknown values count as the default.
LogSeverity MinSeverityForSettings(cef_log_severity_t severity);

}  // namespace logging::internal

#endif  // CEF_BASE_LOG_SEVERITY_H_
