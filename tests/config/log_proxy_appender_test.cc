#include "shared/log_proxy_appender.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <log4cxx/logger.h>
#include <log4cxx/logmanager.h>

#include <string>
#include <utility>
#include <vector>

#include "include/cef_frame.h"
#include "shared/vek_configuration.h"

namespace {

using testing::ElementsAre;
using testing::MatchesRegex;
using Line = std::pair<std::string, std::string>;

// A main frame that keeps what it is sent: (level, line) of each message that
// is named "AddLogAppender" and carries exactly two strings.
class RecordingFrame : public CefFrame {
 public:
  void SendProcessMessage(cef_process_id_t target, CefRefPtr<CefProcessMessage> message) override {
    CefRefPtr<CefListValue> arguments = message->GetArgumentList();
    if (target == PID_RENDERER && message->GetName() == "AddLogAppender" &&
        arguments->GetSize() == 2 && arguments->GetType(0) == VTYPE_STRING &&
        arguments->GetType(1) == VTYPE_STRING) {
      lines.emplace_back(arguments->GetString(0), arguments->GetString(1));
    } else {
      lines.emplace_back("malformed", message->GetName());
    }
  }

  bool IsValid() override { return true; }
  void Undo() override {}
  void Redo() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void SelectAll() override {}
  void LoadRequest(CefRefPtr<CefRequest>) override {}
  void LoadURL(const CefString&) override {}
  void ExecuteJavaScript(const CefString&, const CefString&, int) override {}
  bool IsMain() override { return true; }
  bool IsFocused() override { return true; }
  CefString GetName() override { return ""; }
  CefString GetIdentifier() override { return "main"; }
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefString GetURL() override { return "https://engine.example/"; }
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }

  std::vector<Line> lines;

  IMPLEMENT_REFCOUNTING(RecordingFrame);
};

class MockBrowser : public CefBrowser {
 public:
  MOCK_METHOD(CefRefPtr<CefFrame>, GetMainFrame, (), (override));

  bool IsValid() override { return true; }
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  bool CanGoBack() override { return false; }
  bool CanGoForward() override { return false; }
  void GoBack() override {}
  void GoForward() override {}
  bool IsLoading() override { return false; }
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  void StopLoad() override {}
  int GetIdentifier() override { return 1; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
  bool IsPopup() override { return false; }
  bool HasDocument() override { return true; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return nullptr; }
  CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString&) override { return nullptr; }
  size_t GetFrameCount() override { return 1; }
  void GetFrameIdentifiers(std::vector<CefString>&) override {}

  IMPLEMENT_REFCOUNTING(MockBrowser);
};

// A logger of its own with a new appender, so that each test starts with
// nothing pending and not yet ready.
class LogProxyAppenderTest : public testing::Test {
 protected:
  LogProxyAppenderTest() {
    logger_->removeAllAppenders();
    logger_->setAdditivity(false);
    logger_->addAppender(appender_);
    ON_CALL(*browser_, GetMainFrame).WillByDefault(testing::Return(frame_));
  }
  ~LogProxyAppenderTest() override {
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
  CefRefPtr<RecordingFrame> frame_ = new RecordingFrame();
  CefRefPtr<testing::NiceMock<MockBrowser>> browser_ = new testing::NiceMock<MockBrowser>();
};

TEST_F(LogProxyAppenderTest, LinesWaitForTheFirstRequestThenGoAtOnce) {
  LOG4CXX_ERROR(logger_, "first");
  LOG4CXX_DEBUG(logger_, "ClearCache: clearing cache");
  LOG4CXX_INFO(logger_, "second");
  appender_->sendLogs();
  EXPECT_TRUE(frame_->lines.empty());

  appender_->setBrowser(browser_);
  appender_->sendLogs();
  EXPECT_THAT(Levels(frame_->lines), ElementsAre("error", "info"));
  LOG4CXX_WARN(logger_, "third");
  EXPECT_THAT(Levels(frame_->lines), ElementsAre("error", "info", "warn"));

  // A closed browser: lines are kept for the next one.
  appender_->setBrowser(nullptr);
  LOG4CXX_FATAL(logger_, "fourth");
  CefRefPtr<RecordingFrame> next_frame = new RecordingFrame();
  CefRefPtr<testing::NiceMock<MockBrowser>> next = new testing::NiceMock<MockBrowser>();
  ON_CALL(*next, GetMainFrame).WillByDefault(testing::Return(next_frame));
  appender_->setBrowser(next);
  appender_->sendLogs();
  EXPECT_EQ(frame_->lines.size(), 3u);
  ASSERT_EQ(next_frame->lines.size(), 1u);
  EXPECT_EQ(next_frame->lines[0].first, "fatal");
}

TEST_F(LogProxyAppenderTest, LineCarriesDateThreadLevelLoggerAndMessage) {
  appender_->setBrowser(browser_);
  LOG4CXX_INFO(logger_, "Downloading https://updates.example/vek.zip");
  ASSERT_EQ(frame_->lines.size(), 1u);
  EXPECT_THAT(frame_->lines[0].second,
              MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2},[0-9]{3} "
                           "\\[[^]]+\\] INFO  com\\.vek\\.kx\\.FileDownloader - "
                           "Downloading https://updates\\.example/vek\\.zip\n"));
}

TEST_F(LogProxyAppenderTest, OnlyTheNewestLinesAreKeptAndNoneCarriesTheSecret) {
  VekConfiguration::get()->SetStringConfig("secret", "Dev1ceS3cret");
  const size_t limit = log4cxx::LogProxyAppender::kMaxPendingLines;
  for (size_t i = 0; i < limit + 3; ++i)
    LOG4CXX_INFO(logger_, "line " << i << " https://engine.example/loader/d/Dev1ceS3cret");
  appender_->setBrowser(browser_);
  appender_->sendLogs();
  VekConfiguration::get()->SetStringConfig("secret", "");

  ASSERT_EQ(frame_->lines.size(), limit);
  EXPECT_THAT(frame_->lines.front().second, testing::HasSubstr(" - line 3 "));
  EXPECT_THAT(frame_->lines.back().second,
              testing::HasSubstr("line " + std::to_string(limit + 2) +
                                 " https://engine.example/loader/d/********\n"));
  for (const Line& line : frame_->lines)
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
  for (const char* name : {"com.vek.kx.VekConfiguration", "com.vek.kx.Main"})
    EXPECT_TRUE(log4cxx::LogManager::exists(name)) << name;
}

}  // namespace
