/*
 * Feeds process messages to the client handler as if a renderer had sent them, and checks the
 * return value, the scripts run in the page, the messages sent back and the changed configuration.
 * Message() and Event() build the input, an event being a message named "event" whose first
 * argument is the event's name. The fixture passes them to OnProcessMessageReceived with mock
 * browser objects, and its helpers capture the scripts or the reply. The last test checks the byte
 * layout of the test record over both ordinary and shared memory messages.
 */
#include <json/reader.h>

#include <cstring>
#include <variant>

#include "common/binary_value_utils.h"
#include "handler/handler_fixture.h"
#include "include/cef_shared_process_message_builder.h"

namespace handler_test {
namespace {

using testing::_;
using testing::AllOf;
using testing::EndsWith;
using testing::Return;
using testing::SaveArg;
using testing::StartsWith;

// One argument of a page message.
using Arg = std::variant<std::string, int, double>;

// The variant's type decides the type in the list, so 3, 3.0 and "3" arrive as an int, a double
// and a string. The tests rely on this to send arguments of the wrong type.
CefRefPtr<CefProcessMessage> Message(const std::string& name, const std::vector<Arg>& args = {}) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  for (size_t i = 0; i < args.size(); ++i) {
    if (const auto* text = std::get_if<std::string>(&args[i]))
      list->SetString(i, *text);
    else if (const auto* number = std::get_if<int>(&args[i]))
      list->SetInt(i, *number);
    else
      list->SetDouble(i, std::get<double>(args[i]));
  }
  return message;
}

// An empty payload means no second argument at all, not an empty string.
CefRefPtr<CefProcessMessage> Event(const std::string& name, const std::string& payload = "") {
  return payload.empty() ? Message("event", {name}) : Message("event", {name, payload});
}

// The renderer's test record padded to `size` bytes.
std::vector<uint8_t> RendererRecord(int32_t id, size_t size) {
  // The filler is not zero, so the record test can tell bytes that the handler cleared from bytes
  // that it merely copied back.
  std::vector<uint8_t> record(size, 0xAB);
  // Lies 5 ms in the past, which gives the reply's duration a known lower bound.
  const int64_t start = (bv_utils::Now() - std::chrono::milliseconds(5)).time_since_epoch().count();
  // The id takes bytes 0 to 3 and the start time bytes 8 to 15, so 16 bytes is the least that
  // holds both. A record of 15 bytes gets an id but no start time.
  if (size >= 4)
    std::memcpy(record.data(), &id, 4);
  if (size >= 16)
    std::memcpy(record.data() + 8, &start, 8);
  return record;
}

class BridgeTest : public HandlerTest {
 protected:
  BridgeTest() {
    // The error page address expected in the update test begins with this baseUrl.
    config().SetStringConfig("baseUrl", "https://engine.test/");
    MakeHandler();
    handler_->OnAfterCreated(wired_.browser);
  }

  bool Receive(CefRefPtr<CefProcessMessage> message) {
    return handler_->OnProcessMessageReceived(wired_.browser, wired_.main_frame, PID_RENDERER,
                                              message);
  }

  // The scripts that the main frame runs while `message` is handled.
  std::vector<std::string> ScriptsRun(CefRefPtr<CefProcessMessage> message, bool* handled) {
    std::vector<std::string> scripts;
    EXPECT_CALL(*wired_.main_frame, ExecuteJavaScript(_, CefString(), 0))
        .WillRepeatedly([&](const CefString& code, const CefString&, int) {
          scripts.push_back(code.ToString());
        });
    *handled = Receive(message);
    testing::Mock::VerifyAndClearExpectations(wired_.main_frame.get());
    return scripts;
  }

  // The message that `frame` sends while `message` is handled; null when none.
  CefRefPtr<CefProcessMessage> Reply(MockFrame* frame, CefRefPtr<CefProcessMessage> message,
                                     bool* handled, cef_process_id_t target = PID_RENDERER) {
    CefRefPtr<CefProcessMessage> reply;
    // SaveArg keeps a pointer to the local `reply`, hence the clearing below. If several messages
    // were sent, the last one would be returned.
    EXPECT_CALL(*frame, SendProcessMessage(target, _)).WillRepeatedly(SaveArg<1>(&reply));
    *handled = Receive(message);
    testing::Mock::VerifyAndClearExpectations(frame);
    return reply;
  }
};

TEST_F(BridgeTest, MessagesAndEventsAnswerAsTheBridgeSays) {
  // The expected value is what the handler returns to the engine: true when it took the message,
  // false when the name is unknown or a required argument is missing or has the wrong type.
  const struct {
    const char* name;
    CefRefPtr<CefProcessMessage> message;
    bool handled;
  } cases[] = {
      {"unknown message", Message("launchMissiles"), false},
      {"name compared case-sensitively", Message("Event", {"readiness_pass"}), false},
      {"focus change", Message("ClientRenderer.FocusedNodeChanged"), true},
      {"event without a name", Message("event"), false},
      {"event name of the wrong type", Message("event", {3}), false},
      {"unknown event", Event("dance"), false},
      {"readiness_pass", Event("readiness_pass"), true},
      {"readiness_fail", Event("readiness_fail", "slow network"), true},
      {"readiness_fail without a reason", Event("readiness_fail"), true},
      {"DoSendLogs", Event("DoSendLogs"), true},
      {"securityUpdate without an argument", Message("securityUpdate"), false},
      {"securityUpdate with two", Message("securityUpdate", {"{}", "{}"}), false},
      {"test message without a record", Message("testSendProcessMessage"), false},
      {"test message with a string", Message("testSendProcessMessage", {"x"}), false},
      {"shared test message without a region", Message("testSendSMRProcessMessage"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Receive(c.message), c.handled) << c.name;
}

TEST_F(BridgeTest, QuitEndsTheProcessWithTheIntegerExitCode) {
  // EXPECT_EXIT runs its statement in a child process, so quitting does not end the test run. The
  // threadsafe style starts the test binary anew for that child, which avoids forking a process
  // that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Receive(Message("quit")), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(Receive(Message("quit", {3})), testing::ExitedWithCode(3), "");
  // A string or a double is not converted, even when its value is a whole number; the code falls
  // back to 0, as it does with no argument.
  EXPECT_EXIT(Receive(Message("quit", {"3"})), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(Receive(Message("quit", {3.0})), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(Receive(Event("quit")), testing::ExitedWithCode(0), "");
}

TEST_F(BridgeTest, SecurityUpdateAppliesOneSettingsTextThenTellsThePage) {
  bool handled = false;
  EXPECT_THAT(ScriptsRun(Message("securityUpdate", {R"({"startupUrl": "https://s.test/"})"}),
                         &handled),
              testing::ElementsAre("VEK.eventBridge.receiver.emit('SecurityDetailsBT', null);"));
  EXPECT_TRUE(handled);
  EXPECT_EQ(config().GetConfig("startupUrl"), "https://s.test/");

  // Text that is not JSON changes nothing; arguments of the wrong count are refused first.
  ScriptsRun(Message("securityUpdate", {"{\"startupUrl\": "}), &handled);
  // One argument is the right count, so the message is handled even though its text does not
  // parse.
  EXPECT_TRUE(handled);
  EXPECT_TRUE(ScriptsRun(Message("securityUpdate", {R"({"startupUrl": "x"})", "y"}), &handled)
                  .empty());
  EXPECT_FALSE(handled);
  EXPECT_EQ(config().GetConfig("startupUrl"), "https://s.test/");
}

TEST_F(BridgeTest, GetVekConfigurationAnswersTheSenderWithTheConfigurationText) {
  bool handled = false;
  CefRefPtr<CefProcessMessage> reply = Reply(wired_.main_frame.get(),
                                             Message("GetVekConfiguration"), &handled);
  EXPECT_TRUE(handled);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->GetName().ToString(), "SetVekConfiguration");
  // The configuration travels as one string holding the whole text, not as a dictionary or
  // separate values.
  EXPECT_EQ(reply->GetArgumentList()->GetType(0), VTYPE_STRING);
  EXPECT_EQ(reply->GetArgumentList()->GetString(0).ToString(), config().GetConfigText());
}

TEST_F(BridgeTest, PlatformInfoGoesToTheEnginesReceiverAsOneJSONText) {
  bool handled = false;
  const std::vector<std::string> scripts = ScriptsRun(Message("sendPlatformInfo"), &handled);
  EXPECT_TRUE(handled);
  ASSERT_EQ(scripts.size(), 1u);
  const std::string start =
      "VEK.eventBridge.receiver.emit('PlatformInfoResponse', JSON.stringify(";
  // Asserted before the text is cut, since the substr below relies on both ends being there.
  ASSERT_THAT(scripts[0], AllOf(StartsWith(start), EndsWith("));")));
  // The 3 is the length of "));". A script ending in "JSON.stringify({}));" would leave "{}".
  const std::string facts = scripts[0].substr(start.size(), scripts[0].size() - start.size() - 3);
  Json::Value value;
  EXPECT_TRUE(Json::Reader().parse(facts, value)) << facts;
  EXPECT_TRUE(value.isObject());
  // The facts stand inside a script, and the page is to get them on a single line.
  EXPECT_EQ(facts.find('\n'), std::string::npos);
}

TEST_F(BridgeTest, SecurityDetailsArePassedToTheRenderer) {
  bool handled = false;
  // The event's payload leaves as a message under another name: SecurityDetails comes in and
  // securityUpdate goes out, with the text unchanged.
  CefRefPtr<CefProcessMessage> reply =
      Reply(wired_.main_frame.get(), Event("SecurityDetails", "{\"a\":1}"), &handled);
  EXPECT_TRUE(handled);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->GetName().ToString(), "securityUpdate");
  EXPECT_EQ(reply->GetArgumentList()->GetString(0).ToString(), "{\"a\":1}");
}

TEST_F(BridgeTest, TestExitAllowsEveryURLAgain) {
  config().SetValidURLPrefix({"https://engine.test/"});
  ASSERT_FALSE(config().isUrlValid("https://elsewhere.test/"));
  // The event takes effect although the handler returns false for it.
  EXPECT_FALSE(Receive(Event("TestExit")));
  EXPECT_TRUE(config().isUrlValid("https://elsewhere.test/"));
}

TEST_F(BridgeTest, UpdateConfigAppliesTheSettingsAndAlwaysSaysDone) {
  bool handled = false;
  // Without a "config" object the file is left alone.
  EXPECT_THAT(ScriptsRun(Event("UpdateConfig", R"({"startupUrl": "https://u.test/"})"), &handled),
              testing::ElementsAre("VEK.eventBridge.receiver.emit('UpdateConfigDone', {});"));
  EXPECT_TRUE(handled);
  EXPECT_EQ(config().GetConfig("startupUrl"), "https://u.test/");
  // With no payload there is nothing to apply, but the page still gets its answer and is not left
  // waiting.
  EXPECT_THAT(ScriptsRun(Event("UpdateConfig"), &handled),
              testing::ElementsAre("VEK.eventBridge.receiver.emit('UpdateConfigDone', {});"));
}

TEST_F(BridgeTest, SendLogsHandsTheBrowserToTheAppenderAndAsksThePage) {
  bool handled = false;
  // The page is asked through VEK_native; DoSendLogs is also the name of an event that the bridge
  // accepts from the page.
  EXPECT_THAT(ScriptsRun(Event("SendLogs"), &handled),
              testing::ElementsAre("VEK_native.emit({'event': 'DoSendLogs'});"));
  EXPECT_TRUE(handled);
  // Closing the browser takes it from the appender again.
  handler_->DoClose(wired_.browser);
}

TEST_F(BridgeTest, OutOfDateClientStartsTheUpdateOnlyWhenPermitted) {
  const std::string failed = "https://engine.test/#network-error/upgrade_download_failed";
  for (bool permitted : {false, true}) {
    config().setSecurity("autoUpdate", permitted);
    // LoadURL of the error page serves as the sign that the update was started: expected once when
    // permitted and not at all otherwise. The reason is found inside a longer text, here "checked:
    // client-out-of-date, v1".
    EXPECT_CALL(*wired_.main_frame, LoadURL(CefString(failed))).Times(permitted ? 1 : 0);
    EXPECT_TRUE(Receive(Event("readiness_fail", "checked: client-out-of-date, v1")));
    // Checks and clears this round's count before the next round sets a different one.
    testing::Mock::VerifyAndClearExpectations(wired_.main_frame.get());
  }
  // With an update address the update itself answers: 1 for one without a file name.
  config().SetStringConfig("updateFile", "https://updates.test/");
  // autoUpdate is still true from the last round of the loop.
  EXPECT_CALL(*wired_.main_frame, LoadURL(CefString(failed)));
  EXPECT_TRUE(Receive(Event("readiness_fail", "client-out-of-date")));
}

TEST_F(BridgeTest, TestRecordsAreAnsweredWithTheBrowsersRecord) {
  // The reply is as long as the record but at least 24 bytes: 16 gives 24, 24 stays 24 and 100
  // stays 100. Below 16 bytes the start time is incomplete and the message is refused.
  const struct {
    size_t sent;
    bool handled;
    size_t reply;
  } cases[] = {{16, true, 24}, {24, true, 24}, {100, true, 100}, {15, false, 0}, {0, false, 0}};
  for (bool shared : {false, true}) {
    for (const auto& c : cases) {
      const std::vector<uint8_t> record = RendererRecord(7, c.sent);
      CefRefPtr<CefProcessMessage> message;
      // For shared memory, the empty case is a message with no region at all.
      if (shared && c.sent == 0) {
        message = Message("testSendSMRProcessMessage");
      } else if (shared) {
        CefRefPtr<CefSharedProcessMessageBuilder> builder =
            CefSharedProcessMessageBuilder::Create("testSendSMRProcessMessage", c.sent);
        // The bytes must be in place before Build(), which turns the builder's memory into the
        // message and ends the builder's use.
        std::memcpy(builder->Memory(), record.data(), c.sent);
        message = builder->Build();
      } else {
        message = Message("testSendProcessMessage");
        message->GetArgumentList()->SetBinary(0, bv_utils::CreateCefBinaryValue(record));
      }
      // A frame other than the wired main frame, so a reply sees this expectation only if it goes
      // to the frame that sent the message.
      CefRefPtr<testing::NiceMock<MockFrame>> frame = new testing::NiceMock<MockFrame>();
      CefRefPtr<CefProcessMessage> reply;
      if (c.handled)
        EXPECT_CALL(*frame, SendProcessMessage(PID_RENDERER, _)).WillOnce(SaveArg<1>(&reply));
      else
        EXPECT_CALL(*frame, SendProcessMessage(_, _)).Times(0);
      EXPECT_EQ(handler_->OnProcessMessageReceived(wired_.browser, frame, PID_RENDERER, message),
                c.handled)
          << shared << " " << c.sent;
      // Must come before `reply` goes out of scope, because the saved action points to it.
      testing::Mock::VerifyAndClearExpectations(frame.get());
      if (!c.handled)
        continue;
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->GetName(), message->GetName());
      std::vector<uint8_t> bytes;
      if (shared) {
        CefRefPtr<CefSharedMemoryRegion> region = reply->GetSharedMemoryRegion();
        ASSERT_TRUE(region);
        const auto* data = static_cast<const uint8_t*>(region->Memory());
        bytes.assign(data, data + region->Size());
      } else {
        CefRefPtr<CefBinaryValue> binary = reply->GetArgumentList()->GetBinary(0);
        ASSERT_TRUE(binary);
        bytes.resize(binary->GetSize());
        binary->GetData(bytes.data(), bytes.size(), 0);
      }
      // Asserted first, since the reads at offsets 0 and 8 and the iterators at 24 need that many
      // bytes.
      ASSERT_EQ(bytes.size(), c.reply) << shared << " " << c.sent;
      int32_t id = 0;
      int64_t duration = 0;
      // memcpy reads the fields without relying on the alignment of the byte buffer.
      std::memcpy(&id, bytes.data(), 4);
      std::memcpy(&duration, bytes.data() + 8, 8);
      EXPECT_EQ(id, 7);
      // The gap between id and duration held the 0xAB filler when sent, so zeros show that it was
      // not echoed.
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 8),
                std::vector<uint8_t>(4, 0));
      // The duration is in ticks of the steady clock; with nanosecond ticks the bound is
      // 5,000,000. There is no upper bound, as handling takes time of its own.
      EXPECT_GE(duration, std::chrono::steady_clock::duration(std::chrono::milliseconds(5)).count());
      // A 100-byte reply must end in 76 zero bytes; for a 24-byte reply both vectors are empty.
      EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 24, bytes.end()),
                std::vector<uint8_t>(bytes.size() - 24, 0));
    }
  }
}

}  // namespace
}  // namespace handler_test
