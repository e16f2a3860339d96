/*
 * Drives a connection from both ends: the test sends commands through it and plays the engine on
 * the other side of two pipes. Messages in both directions are JSON texts that each end with a NUL
 * byte, and replies are paired with commands by id. Replies and events are gathered in recorders,
 * on which the test waits before it checks them. The cases cover broken and split messages,
 * sessions that go away, large and concurrent sends, and an engine that is gone.
 */
#include "libcef/devtools/connection.h"

#include <signal.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "devtools/recorder.h"
#include "devtools/scripted_engine.h"
#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_engine::devtools {
namespace {

class ConnectionTest : public ScriptedEngineTest {
 protected:
  // The callback keeps the bare pointer, so the recorder must live until the reply has come.
  void SendRecorded(const std::string& method, const std::string& session_id,
                    ReplyRecorder* replies) {
    connection_->Send(method, Json::Value(), session_id,
                      [replies](const Reply& reply) { replies->Add(reply); });
  }
};

TEST_F(ConnectionTest, MessageThatDoesNotParseIsDroppedAndTheStreamGoesOn) {
  EventRecorder events;
  connection_->AddEventListener("Test.event", std::nullopt,
                                [&](const Event& event) { events.Add(event); });
  ReplyRecorder replies;
  SendRecorded("Test.call", "", &replies);
  // The id is chosen by the connection, so the test reads the command back to learn which id its
  // reply must carry.
  const Json::Value command = ReadCommand();
  EXPECT_EQ(command["method"], "Test.call");

  // A broken message, an event split over two writes, and the reply in the same write.
  Write(std::string("{\"id\": 1, \"result\": {") + '\0' + "{\"method\":\"Test.ev");
  Write("ent\",\"params\":{\"n\":7}}" + std::string(1, '\0') + "{\"id\":" +
        command["id"].toStyledString() + ",\"result\":{\"value\":42}}" + std::string(1, '\0'));

  ASSERT_TRUE(replies.WaitForCount(1));
  ASSERT_TRUE(replies.Items()[0].ok());
  EXPECT_EQ(replies.Items()[0].result["value"], 42);
  ASSERT_TRUE(events.WaitFor([](const Event& event) { return event.params["n"] == 7; }));
  // The broken message had an id and a result too, but it must not have led to a second reply.
  EXPECT_EQ(replies.Items().size(), 1u);
}

TEST_F(ConnectionTest, DetachedSessionFailsOnlyItsOwnPendingCallsAndDropsItsListeners) {
  EventRecorder gone_session_events;
  connection_->AddEventListener("", std::string("GONE"),
                                [&](const Event& event) { gone_session_events.Add(event); });
  ReplyRecorder gone_replies;
  ReplyRecorder kept_replies;
  SendRecorded("Runtime.evaluate", "GONE", &gone_replies);
  SendRecorded("Runtime.evaluate", "KEPT", &kept_replies);
  // Commands arrive in the order they were sent, so this one belongs to GONE and is left
  // unanswered. The next one belongs to KEPT.
  ReadCommand();
  const Json::Value kept_command = ReadCommand();

  const std::string nul(1, '\0');
  // The order matters: the session goes first, then an event arrives for it, and the reply for the
  // other session comes last.
  Write(R"({"method":"Target.detachedFromTarget","params":{"sessionId":"GONE"}})" + nul +
        R"({"method":"Page.loadEventFired","params":{},"sessionId":"GONE"})" + nul +
        "{\"id\":" + kept_command["id"].toStyledString() + ",\"result\":{}}" + nul);

  // Messages are handled in order, so once this last reply is in, the detach and the late event
  // have been dealt with. The checks below need no wait of their own.
  ASSERT_TRUE(kept_replies.WaitFor([](const Reply& reply) { return reply.ok(); }));
  ASSERT_EQ(gone_replies.Items().size(), 1u);
  EXPECT_EQ(gone_replies.Items()[0].error->code, kErrorSessionDetached);
  EXPECT_TRUE(gone_session_events.Items().empty());
}

TEST_F(ConnectionTest, CommandsAndMessagesKeepEveryCharacterWhateverTheirSize) {
  Json::Value params;
  params["text"] = "quote \" backslash \\ newline \n tab \t \xc3\xa9 \xe2\x82\xac";
  params["list"].append(1.5);
  params["list"].append(Json::Value());
  connection_->Send("First.call", params, "SESSION", nullptr);
  connection_->Send("Second.call", Json::Value(), "", nullptr);
  const Json::Value first = ReadCommand();
  EXPECT_EQ(first["method"], "First.call");
  EXPECT_EQ(first["sessionId"], "SESSION");
  EXPECT_EQ(first["params"], params);
  const Json::Value second = ReadCommand();
  EXPECT_EQ(second["method"], "Second.call");
  // An empty session id and null params are left out of the command rather than written as empty
  // members.
  EXPECT_FALSE(second.isMember("sessionId"));
  EXPECT_FALSE(second.isMember("params"));
  // Ids go up by one with each send, also when the command has no callback.
  EXPECT_EQ(second["id"].asInt64(), first["id"].asInt64() + 1);

  // A message far larger than one read, and a small one in the same write.
  EventRecorder events;
  connection_->AddEventListener("Test.event", std::nullopt,
                                [&](const Event& event) { events.Add(event); });
  // This is 3 MiB, far more than a pipe holds by default, so the write below can finish only while
  // the connection is reading.
  const std::string big(3 << 20, 'b');
  const std::string nul(1, '\0');
  Write(R"({"method":"Test.event","params":{"n":1,"big":")" + big + "\"}}" + nul +
        R"({"method":"Test.event","params":{"n":2}})" + nul);
  ASSERT_TRUE(events.WaitForCount(2));
  EXPECT_EQ(events.Items()[0].params["big"].asString(), big);
  EXPECT_EQ(events.Items()[1].params["n"], 2);
}

// Two threads send small and large commands while the engine reads nothing, far more than the
// pipe holds: no send waits, and the engine then reads each thread's commands whole, in order.
TEST_F(ConnectionTest, CommandsKeepTheirOrderAndNoSendWaitsForTheEngineToRead) {
  constexpr int kPerThread = 400;
  auto send_all = [this](const std::string& method) {
    for (int i = 0; i < kPerThread; ++i) {
      Json::Value params;
      params["n"] = i;
      // Every tenth text is large: 40 of 5000 bytes and 360 of 100 make 236000 bytes for one
      // thread, before the rest of the JSON is counted.
      params["text"] = std::string(i % 10 == 0 ? 5000 : 100, 'x');
      connection_->Send(method, params, "", nullptr);
    }
  };
  std::thread first(send_all, "First.call");
  std::thread second(send_all, "Second.call");
  first.join();
  second.join();

  // Holds the number expected next for each method, starting from 0. The two threads may
  // interleave in any way, but within one method no number may be missing or out of turn.
  std::map<std::string, int> next;
  for (int i = 0; i < 2 * kPerThread; ++i) {
    const Json::Value command = ReadCommand();
    const std::string method = command["method"].asString();
    ASSERT_EQ(command["params"]["n"], next[method]++) << method;
    ASSERT_EQ(command["params"]["text"].asString().size(),
              command["params"]["n"].asInt() % 10 == 0 ? 5000u : 100u);
  }
  EXPECT_EQ(next["First.call"], kPerThread);
  EXPECT_EQ(next["Second.call"], kPerThread);
}

// SIGPIPE keeps its default action here, which would end the test.
TEST_F(ConnectionTest, ACommandToAnEngineThatIsGoneFailsAndTheProcessLivesOn) {
  // With the only read end closed, writing to the command pipe fails with EPIPE and raises
  // SIGPIPE.
  close(commands_fd_);
  // Keeps TearDown from closing a descriptor number that may since have been given to something
  // else.
  commands_fd_ = -1;
  ReplyRecorder replies;
  SendRecorded("Test.call", "", &replies);

  ASSERT_TRUE(replies.WaitForCount(1));
  EXPECT_EQ(replies.Items()[0].error->code, kErrorEngineGone);
  sigset_t mask;
  // A null new set reads the mask without changing it. SIGPIPE must be neither left blocked in
  // this thread nor still pending, so the connection may not leave a trace of how it held the
  // signal back.
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_FALSE(sigismember(&mask, SIGPIPE));
  sigset_t pending;
  sigpending(&pending);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  // After the failure the connection refuses further commands at once.
  EXPECT_FALSE(connection_->Send("Test.call", Json::Value(), "", nullptr));
}

// Listeners of one event: two tables that take it, one that reads it, and a plain listener.
struct Payloads {
  Recorder<std::string>* seen;
  // Takes the event by value and moves the payload out. If the tables shared one parsed event, a
  // later listener would find the payload empty.
  void Take(protocol::runtime::BindingCalledEvent event, const std::string&) {
    seen->Add(std::move(event.payload));
  }
  void Read(const protocol::runtime::BindingCalledEvent& event, const std::string&) {
    seen->Add(event.payload);
  }
};

TEST_F(ConnectionTest, EveryListenerGetsTheWholeEventWhenOthersTakeIt) {
  using Routes = EventTable<Payloads>;
  const Routes taking = {Routes::On(&Payloads::Take)};
  const Routes reading = {Routes::On(&Payloads::Read)};
  Recorder<std::string> seen;
  auto owner = std::make_shared<Payloads>(Payloads{&seen});
  // Taking tables are registered both before and after the reading ones, so a payload moved out of
  // a shared event would show in whichever listener came next.
  taking.Listen(connection_.get(), std::nullopt, owner);
  reading.Listen(connection_.get(), std::nullopt, owner);
  // Instead of an owner, this form gets a function that is handed the call and decides how to run
  // it. Here it runs it on the owner straight away.
  reading.Listen(connection_.get(), std::nullopt,
                 [owner](std::function<void(Payloads&)> call) { call(*owner); });
  taking.Listen(connection_.get(), std::nullopt, owner);
  EventRecorder plain;
  connection_->AddEventListener(protocol::runtime::BindingCalledEvent::kMethod, std::nullopt,
                                [&](const Event& event) { plain.Add(event); });

  Write(R"({"method":"Runtime.bindingCalled","params":{"name":"b","payload":"the payload",)"
        R"("executionContextId":1}})" + std::string(1, '\0'));
  ASSERT_TRUE(seen.WaitForCount(4));
  ASSERT_TRUE(plain.WaitForCount(1));
  // Four table registrations, two taking and two reading, must each have seen the full text.
  EXPECT_EQ(seen.Items(), std::vector<std::string>(4, "the payload"));
  EXPECT_EQ(plain.Items()[0].params["payload"], "the payload");
}

}  // namespace
}  // namespace cef_engine::devtools
