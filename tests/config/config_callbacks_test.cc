/*
 * Follows a permission from the JSON text to the window client: a changed value fires a callback
 * at once, and RunCallbacks replays the stored permissions. A mocked client records what reaches
 * it, and the captured log shows the steps that do not touch the client. Tests that set
 * command-line switches share the global CefCommandLine, so the fixture resets it afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/config_test_util.h"
#include "include/cef_command_line.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"

namespace {

using config_test::CountOf;
using config_test::LogOf;
using testing::HasSubstr;
using testing::InSequence;
using testing::Not;
using testing::Return;

// Replaces the client's window and keyboard actions, so no real window or grab is needed.
class MockClient : public VekCefClient {
 public:
  MOCK_METHOD(bool, CheckKeys, (bool grab), (override));
  MOCK_METHOD(void, SetSingleWindow, (bool single), (override));
  MOCK_METHOD(void, SetMaximized, (bool maximized), (override));
};

class ConfigCallbacksTest : public testing::Test {
 protected:
  ConfigCallbacksTest() { config_.AttachClient(&client_); }
  // The command line is global to the process; without this reset, preview switches from one test
  // would reach the next.
  ~ConfigCallbacksTest() override {
    CefCommandLine::GetGlobalCommandLine()->InitFromArgv(0, nullptr);
  }

  std::string Page(const std::string& text) {
    return LogOf([&] { config_.parseJSONConfiguration(text, false); });
  }

  // StrictMock fails on any call without an expectation, so each test also proves which calls do
  // not happen. Declared before config_, the client is destroyed after the configuration that was
  // given its address.
  testing::StrictMock<MockClient> client_;
  VekConfiguration config_;
};

TEST_F(ConfigCallbacksTest, DefaultPermissionsReplayInKeyOrder) {
  {
    InSequence in_order;
    // Returning false plays a refused grab, which must lead to the "Could not grab keyboard" line.
    EXPECT_CALL(client_, CheckKeys(true)).WillOnce(Return(false));
    EXPECT_CALL(client_, SetMaximized(true));
    EXPECT_CALL(client_, SetSingleWindow(true));
  }
  const std::string log = LogOf([&] { config_.RunCallbacks(); });
  const char* lines[] = {
      "Calling callback: allowalttab : false",
      "Checking if we need a grab: 1",
      "Could not grab keyboard, restrictions not in place",
      "Calling callback: allowdiskfilelogging : false",
      "Calling callback: hidetaskbar : true",
      "Calling callback: showwindowmaximized : true",
      "Calling callback: singlewindow : true",
  };
  // Each search starts where the previous line was found, which checks the order. After a missing
  // line `at` is npos, so the later lines fail as well.
  size_t at = 0;
  for (const char* line : lines) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " in order in\n" << log;
  }
  EXPECT_EQ(CountOf(log, "Calling callback: "), 5u);
}

TEST_F(ConfigCallbacksTest, GrabIsTakenOnceAndGivenBackWhenAllowed) {
  EXPECT_CALL(client_, SetMaximized).Times(testing::AnyNumber());
  EXPECT_CALL(client_, SetSingleWindow).Times(testing::AnyNumber());
  {
    InSequence in_order;
    // CheckKeys(true) is expected once although RunCallbacks runs twice: after a successful grab
    // it must not be asked for again. CheckKeys(false) comes only when the page allows Alt+Tab.
    EXPECT_CALL(client_, CheckKeys(true)).WillOnce(Return(true));
    EXPECT_CALL(client_, CheckKeys(false));
  }
  config_.RunCallbacks();
  // Read once, "testexit" joins the replay; grabbed already, it asks for nothing.
  config_.getPermission("testexit");
  EXPECT_THAT(LogOf([&] { config_.RunCallbacks(); }),
              HasSubstr("Calling callback: testexit : false"));

  const std::string log = Page(R"({"AllowAltTab": "true"})");
  EXPECT_THAT(log, HasSubstr("Change callback fired for key: allowalttab : true"));
  EXPECT_THAT(log, HasSubstr("Checking if we need a grab: 0"));
  // The same value a second time is no change, so no callback fires.
  EXPECT_THAT(Page(R"({"AllowAltTab": "true"})"), Not(HasSubstr("Change callback")));
}

TEST_F(ConfigCallbacksTest, WindowChoicesReachTheClientAsTheirValues) {
  struct Case {
    const char* value;
    std::vector<const char*> switches;
    bool single;
  } cases[] = {
      {"false", {}, false},
      {"true", {}, true},
      {"true", {"--vek-url-preview", "--vek-json-preview"}, false},
      {"true", {"--vek-json-preview"}, true},
  };
  for (const Case& c : cases) {
    VekConfiguration config;
    testing::StrictMock<MockClient> client;
    config.AttachClient(&client);
    // The opposite value is stored first, so that parsing c.value counts as a change. No
    // expectation is set yet, so setSecurity itself must not call the client.
    config.setSecurity("SingleWindow", std::string(c.value) != "true");
    std::vector<const char*> argv = {"browser"};
    argv.insert(argv.end(), c.switches.begin(), c.switches.end());
    CefCommandLine::GetGlobalCommandLine()->InitFromArgv(argv.size(), argv.data());
    // A stored "true" is passed on as false only in the row with both preview switches; the JSON
    // switch alone leaves it true.
    EXPECT_CALL(client, SetSingleWindow(c.single));
    config.parseJSONConfiguration(std::string(R"({"SingleWindow": ")") + c.value + "\"}", false);
    // Verifying inside the loop checks each row before the next begins.
    testing::Mock::VerifyAndClearExpectations(&client);
  }

  // The text as stored: "True" reaches the client as false, the replay gives true.
  EXPECT_CALL(client_, SetMaximized(false));
  config_.setSecurity("ShowWindowMaximized", false);
  config_.parseJSONConfiguration(R"({"ShowWindowMaximized": "True"})", false);
  testing::Mock::VerifyAndClearExpectations(&client_);
  EXPECT_CALL(client_, CheckKeys).WillOnce(Return(false));
  EXPECT_CALL(client_, SetSingleWindow(true));
  EXPECT_CALL(client_, SetMaximized(true));
  config_.RunCallbacks();
}

TEST_F(ConfigCallbacksTest, StartUrlRebuildsTheWhitelistAndUnwatchedKeysRunNothing) {
  // The prefix arrives in an earlier page than the start URL, so the rebuild has to use the stored
  // list.
  Page(R"({"ValidURLPrefix": ["https://engine.example/"]})");
  const std::string log = Page(R"({"startupUrl": "https://engine.example/start"})");
  EXPECT_THAT(log, HasSubstr("Start URL changed, Updating Valid URL Prefix Whitelists"));
  EXPECT_THAT(log, HasSubstr("Setting CORS whitelist"));
  EXPECT_TRUE(config_.isUrlValid("https://engine.example/x"));
  EXPECT_FALSE(config_.isUrlValid("https://other.example/"));

  EXPECT_THAT(Page(R"({"AllowPrintScreen": "true", "HideTaskBar": "false"})"),
              testing::AllOf(Not(HasSubstr("key: allowprintscreen")),
                             HasSubstr("Change callback fired for key: hidetaskbar : false")));
}

}  // namespace
