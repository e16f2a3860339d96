/*
 * Checks how log lines travel from a log4cxx logger through the appender to the page's renderer
 * process. The mock frame records each message that arrives, so the tests see order, level and
 * text. Lines logged without a browser are kept until one is set and sendLogs is called; the
 * appender has to let go of a browser before that browser is destroyed.
 */
#include "shared/log_proxy_appender.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>

#include <string>
#include <utility>
#include <vector>

#include "handler/cef_doubles.h"
#include "include/cef_frame.h"
#include "shared/vek_configuration.h"

namespace {

using testing::ElementsAre;
using testing::MatchesRegex;
using Line = std::pair<std::string, std::string>;

// Keeps (level, line) of each message sent to |frame| that is named
// "AddLogAppender", goes to the renderer and carries exactly two strings.
void RecordLines(handler_test::MockFrame* frame, std::vector<Line>* lines) {
  ON_CALL(*frame, SendProcessMessage)
      .WillByDefault([lines](cef_process_id_t target, CefRefPtr<CefProcessMessage> message) {
        CefRefPtr<CefListValue> arguments = message->GetArgumentList();
        if (target == PID_RENDERER && message->GetName() == "AddLogAppender" &&
            arguments->GetSize() == 2 && arguments->GetType(0) == VTYPE_STRING &&
            arguments->GetType(1) == VTYPE_STRING) {
          lines->emplace_back(arguments->GetString(0), arguments->GetString(1));
        } else {
          // A message of another shape is kept as an entry of its own, so the comparisons fail on
          // it instead of passing over it.
          lines->emplace_back("malformed", message->GetName());
        }
      });
}

// A logger of its own with a new appender, so that each test starts with
// nothing pending and not yet ready.
class LogProxyAppenderTest : public testing::Test {
 protected:
  LogProxyAppenderTest() {
    // getLogger returns the same logger for the same name, so appenders of an earlier test could
    // still be attached. Without additivity the lines do not reach the root logger's appenders as
    // well.
    logger_->removeAllAppenders();
    logger_->setAdditivity(false);
    logger_->addAppender(appender_);
    RecordLines(wired_.main_frame.get(), &lines_);
  }
  ~LogProxyAppenderTest() override {
    // The frame writes through a raw pointer to lines_, and both go away after this body; a
    // detached appender sends nothing more to them.
    appender_->setBrowser(nullptr);
    logger_->removeAllAppenders();
  }

  static std::vector<std::string> Levels(const std::vector<Line>& lines) {
    std::vector<std::string> levels;
    for (const Line& line : lines)
      levels.push_back(line.first);
    return levels;
  }

  log4cxx::LoggerPtr logger_ = log4cxx::Logger::getLogger("com.vek.kx.FileDownloader");
  std::shared_ptr<log4cxx::LogProxyAppender> appender_ = log4cxx::LogProxyAppender::Create();
  handler_test::WiredBrowser wired_;
  std::vector<Line> lines_;
};

TEST_F(LogProxyAppenderTest, LinesWaitForTheFirstRequestThenGoAtOnce) {
  LOG4CXX_ERROR(logger_, "first");
  LOG4CXX_DEBUG(logger_, "ClearCache: clearing cache");
  LOG4CXX_INFO(logger_, "second");
  appender_->sendLogs();
  EXPECT_TRUE(lines_.empty());

  appender_->setBrowser(wired_.browser);
  appender_->sendLogs();
  EXPECT_THAT(Levels(lines_), ElementsAre("error", "info"));
  LOG4CXX_WARN(logger_, "third");
  EXPECT_THAT(Levels(lines_), ElementsAre("error", "info", "warn"));

  // A closed browser: lines are kept for the next one.
  appender_->setBrowser(nullptr);
  LOG4CXX_FATAL(logger_, "fourth");
  handler_test::WiredBrowser next;
  std::vector<Line> next_lines;
  RecordLines(next.main_frame.get(), &next_lines);
  appender_->setBrowser(next.browser);
  appender_->sendLogs();
  // next and next_lines end with the test body, before the fixture's destructor runs, so the
  // appender is detached here.
  appender_->setBrowser(nullptr);
  EXPECT_EQ(lines_.size(), 3u);
  ASSERT_EQ(next_lines.size(), 1u);
  EXPECT_EQ(next_lines[0].first, "fatal");
}

TEST_F(LogProxyAppenderTest, LineCarriesDateThreadLevelLoggerAndMessage) {
  appender_->setBrowser(wired_.browser);
  // With the browser set beforehand the line goes out without a call to sendLogs.
  LOG4CXX_INFO(logger_, "Downloading https://updates.example/vek.zip");
  ASSERT_EQ(lines_.size(), 1u);
  // MatchesRegex compares the whole line: the level is padded to five characters, and the line
  // break belongs to the text.
  EXPECT_THAT(lines_[0].second,
              MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3} "
                           "\\[[^]]+\\] INFO  com\\.vek\\.kx\\.FileDownloader - "
                           "Downloading https://updates\\.example/vek\\.zip\n"));
}

TEST_F(LogProxyAppenderTest, OnlyTheNewestLinesAreKeptAndNoneCarriesTheSecret) {
  VekConfiguration::get()->SetStringConfig("secret", "Dev1ceS3cret");
  const size_t limit = log4cxx::LogProxyAppender::kMaxPendingLines;
  for (size_t i = 0; i < limit + 3; ++i)
    LOG4CXX_INFO(logger_, "line " << i << " https://engine.example/loader/d/Dev1ceS3cret");
  appender_->setBrowser(wired_.browser);
  appender_->sendLogs();
  // The store is shared by the whole process, so the secret is cleared before an ASSERT can end
  // the test early.
  VekConfiguration::get()->SetStringConfig("secret", "");

  ASSERT_EQ(lines_.size(), limit);
  EXPECT_THAT(lines_.front().second, testing::HasSubstr(" - line 3 "));
  EXPECT_THAT(lines_.back().second,
              testing::HasSubstr("line " + std::to_string(limit + 2) +
                                 " https://engine.example/loader/d/********\n"));
  for (const Line& line : lines_)
    ASSERT_EQ(line.second.find("Dev1ceS3cret"), std::string::npos);
}

TEST(LogProxyAppenderInstallTest, StoreInstallsOneAppenderOnTheRootLogger) {
  VekConfiguration first;
  VekConfiguration second;
  const log4cxx::AppenderList appenders = log4cxx::Logger::getRootLogger()->getAllAppenders();
  EXPECT_EQ(appenders.size(), 1u);
  std::shared_ptr<log4cxx::LogProxyAppender> installed = log4cxx::LogProxyAppender::Find();
  ASSERT_TRUE(installed);
  EXPECT_EQ(installed->getThreshold(), log4cxx::Level::getInfo());
  EXPECT_TRUE(installed->instanceof(log4cxx::AppenderSkeleton::getStaticClass()));
  EXPECT_EQ(log4cxx::helpers::Class::forName(LOG4CXX_STR("LogProxyAppender")).getName(),
            "LogProxyAppender");
  // exists only looks a logger up and does not create it.
  for (const char* name :
       {"com.vek.kx.VekConfiguration", "com.vek.kx.Main", "com.vek.kx.TriggerHandler"})
    EXPECT_TRUE(log4cxx::LogManager::exists(name)) << name;
}

}  // namespace
