/*
 * Checks the shape of log lines, the minimum severity that gets written, and the aborts of failed
 * checks and fatal lines. Output is read by capturing standard error around the logging calls. The
 * minimum follows the settings only between CefInitialize and CefShutdown, so each severity is
 * tried in a runtime of its own.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cef/test_message_loop.h"
#include "include/base/cef_logging.h"

namespace {

// Which of an INFO, a WARNING and an ERROR line reach standard error.
std::string WrittenSeverities() {
  testing::internal::CaptureStderr();
  LOG(INFO) << "info line";
  LOG(WARNING) << "warning line";
  LOG(ERROR) << "error line";
  const std::string written = testing::internal::GetCapturedStderr();
  std::string severities;
  // Looks for the severity between colons, as in ":INFO:", so the message text cannot count as a
  // match. Names are joined in this fixed order, for example "WARNING ERROR".
  for (const char* name : {"INFO", "WARNING", "ERROR"}) {
    if (written.find(std::string(":") + name + ":") != std::string::npos)
      severities += severities.empty() ? name : std::string(" ") + name;
  }
  return severities;
}

TEST(LoggingTest, LinesHaveTheFrameworkShape) {
  testing::internal::CaptureStderr();
  LOG(WARNING) << "careful " << 42;
  // The pattern has to match the whole output. The raw string ends in a real line break, so one
  // newline must close the line and nothing may follow it.
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::MatchesRegex(R"(\[[0-9]{4}/[0-9]{6}\.[0-9]{3}:WARNING:logging_test\.cc\()"
                                    R"([0-9]+\)\] careful 42
)"));
}

TEST(LoggingTest, MinimumSeverityComesFromTheSettingsWhileCefRuns) {
  struct Case {
    cef_log_severity_t severity;
    const char* written;
  };
  // The cast 7 matches none of the named severities listed here and is expected to act like the
  // default, writing all three lines.
  const Case cases[] = {
      {LOGSEVERITY_DEFAULT, "INFO WARNING ERROR"}, {LOGSEVERITY_VERBOSE, "INFO WARNING ERROR"},
      {LOGSEVERITY_INFO, "INFO WARNING ERROR"},    {LOGSEVERITY_WARNING, "WARNING ERROR"},
      {LOGSEVERITY_ERROR, "ERROR"},                {LOGSEVERITY_FATAL, ""},
      {LOGSEVERITY_DISABLE, ""},                   {static_cast<cef_log_severity_t>(7), "INFO WARNING ERROR"},
  };
  for (const Case& test_case : cases) {
    CefSettings settings;
    settings.log_severity = test_case.severity;
    // Destroyed at the end of each pass, which lets the next pass start CEF again with its own
    // severity.
    ScopedCefRuntime runtime(settings);
    ASSERT_TRUE(runtime.initialized());
    EXPECT_EQ(WrittenSeverities(), test_case.written) << "severity " << test_case.severity;
  }
  // Outside CefInitialize and CefShutdown the minimum is WARNING.
  EXPECT_EQ(WrittenSeverities(), "WARNING ERROR");
}

TEST(LoggingDeathTest, FailedChecksAndFatalLinesAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(CHECK(1 + 1 == 3) << "with detail", "Check failed: 1 \\+ 1 == 3\\. with detail");
  EXPECT_DEATH(LOG(FATAL) << "fatal line", ":FATAL:logging_test\\.cc\\([0-9]+\\)\\] fatal line");
  int evaluated = 0;
  // The side effect shows that the condition is evaluated once: a second evaluation would leave 2,
  // and none would leave 0.
  CHECK(++evaluated == 1);
  EXPECT_EQ(evaluated, 1);
}

}  // namespace
