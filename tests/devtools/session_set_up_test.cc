/*
 * Plays the engine for one session set-up and checks when that set-up lets its session start. The
 * set-up writes its commands to the connection, and the test reads them and answers in an order it
 * picks. The start callback adds to a recorder, so its count shows a start that came too early as
 * well as one that came twice.
 */
#include "libcef/devtools/session_set_up.h"

#include <gtest/gtest.h>

#include "devtools/recorder.h"
#include "devtools/scripted_engine.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_engine::devtools {
namespace {

namespace page = protocol::page;
namespace runtime = protocol::runtime;

class SessionSetUpTest : public ScriptedEngineTest {
 protected:
  std::shared_ptr<SessionSetUp> Begin() {
    return SessionSetUp::Begin(connection_.get(), "S", "page", [this] { starts_.Add(true); });
  }
  // Returns once the reader thread has handled everything written so far.
  void Sync() {
    // The answer to this command is written last, so its arrival shows that what was written
    // earlier has been handled. Commands sent before must have been read already, or ReadCommand
    // would take one of those instead.
    ReplyRecorder synced;
    connection_->Send("Test.sync", Json::Value(), "",
                      [&synced](const Reply& reply) { synced.Add(reply); });
    Answer(ReadCommand());
    ASSERT_TRUE(synced.WaitForCount(1));
  }
  size_t starts() { return starts_.Items().size(); }

  Recorder<bool> starts_;
};

TEST_F(SessionSetUpTest, StartsOnceEveryReplyAndPartHasAnsweredAndAllWereAsked) {
  std::shared_ptr<SessionSetUp> set_up = Begin();
  set_up->Send(runtime::AddBinding{.name = "b"});
  std::function<void()> part = set_up->Part();
  const Json::Value binding = ReadCommand();
  EXPECT_EQ(binding["method"], "Runtime.addBinding");
  EXPECT_EQ(binding["sessionId"], "S");
  Answer(binding);
  Sync();
  EXPECT_EQ(starts(), 0u);  // the part is outstanding

  part();
  part();  // a part counts once
  EXPECT_EQ(starts(), 0u);  // not sealed: another part of the browser may still add

  set_up->Seal();
  set_up->Seal();
  EXPECT_EQ(starts(), 1u);
}

TEST_F(SessionSetUpTest, EachDomainIsEnabledOnceAndWhatAReplyAddsIsWaitedFor) {
  std::shared_ptr<SessionSetUp> set_up = Begin();
  int page_replies = 0;
  set_up->Enable(page::Enable{}, [&](const auto&) {
    ++page_replies;
    set_up->Send(runtime::AddBinding{.name = "late"});
  });
  // The domain was already asked for, so this writes no second command and its callback does not
  // run: page_replies ends at 1.
  set_up->Enable(page::Enable{}, [&](const auto&) { ++page_replies; });
  set_up->Enable(runtime::Enable{});
  set_up->Seal();

  const Json::Value page_enable = ReadCommand();
  const Json::Value runtime_enable = ReadCommand();
  EXPECT_EQ(page_enable["method"], "Page.enable");
  EXPECT_EQ(runtime_enable["method"], "Runtime.enable");
  // Page.enable is answered last, so its callback adds the late command just when nothing else is
  // outstanding.
  Answer(runtime_enable);
  Answer(page_enable);
  const Json::Value late = ReadCommand();
  EXPECT_EQ(late["params"]["name"], "late");
  Sync();
  EXPECT_EQ(starts(), 0u);

  Answer(late);
  ASSERT_TRUE(starts_.WaitForCount(1));
  EXPECT_EQ(page_replies, 1);
}

TEST_F(SessionSetUpTest, FailedRepliesAnswerTooSoTheSessionNeverHangs) {
  std::shared_ptr<SessionSetUp> set_up = Begin();
  set_up->Send(runtime::AddBinding{.name = "b"});
  set_up->Seal();
  const Json::Value binding = ReadCommand();
  // toStyledString ends the id with a newline, which JSON allows there; the zero byte ends the
  // message.
  Write("{\"id\":" + binding["id"].toStyledString() +
        ",\"error\":{\"code\":-32000,\"message\":\"no\"}}" + std::string(1, '\0'));
  EXPECT_TRUE(starts_.WaitForCount(1));
}

}  // namespace
}  // namespace cef_engine::devtools
