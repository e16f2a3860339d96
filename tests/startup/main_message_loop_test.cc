/*
 * Checks how the external message pump turns work requests into timers or immediate work, and how
 * both message loops run posted closures and quit. RecordingPump replaces the platform's part: a
 * test calls OnScheduleWork or OnTimerTimeout and then reads the timer set and the requests the
 * pump made in return. No clock runs behind it, so a timer fires only when a test says so. The
 * last two tests run real loops until a closure calls Quit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "common/main_message_loop_external_pump.h"
#include "common/main_message_loop_std.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_closure_task.h"
#include "platform/application.h"

namespace {

// Passed as a delay, this sets no new deadline: a pending timer is kept, and without one the pump
// sets its longest timer, 33.
constexpr int64_t kNoWorkPending = 2147483647;

// The pump's decisions with the platform taken out: timers and work requests are recorded.
class RecordingPump : public client::MainMessageLoopExternalPump {
 public:
  using MainMessageLoopExternalPump::OnScheduleWork;
  using MainMessageLoopExternalPump::OnTimerTimeout;

  // MainMessageLoopExternalPump methods:
  void OnScheduleMessagePumpWork(int64_t delay_ms) override { requests.push_back(delay_ms); }
  // Stores the delay as it was asked for, so the tests see the value after capping.
  void SetTimer(int64_t delay_ms) override { timer = delay_ms; }
  void KillTimer() override {
    if (timer)
      ++timers_killed;
    timer.reset();
  }
  bool IsTimerPending() override { return timer.has_value(); }

  // Empty means that no timer is pending, which is what IsTimerPending reports to the pump.
  std::optional<int64_t> timer;
  int timers_killed = 0;
  std::vector<int64_t> requests;
};

// A positive delay replaces the pending timer and is capped at 33: 500 becomes 33, while 5 stays
// 5. Zero or a negative delay drops the pending timer and works at once, and that work ends with
// one request of kNoWorkPending.
TEST(ExternalPumpTest, WorkRequestsBecomeTimersOrWork) {
  struct Case {
    const char* name;
    std::optional<int64_t> pending_timer;
    int64_t delay_ms;
    std::optional<int64_t> timer;  // Afterwards.
    std::vector<int64_t> requests;  // Made by the work done at once.
  } cases[] = {
      {"long delay is capped", std::nullopt, 500, 33, {}},
      {"short delay is kept", std::nullopt, 20, 20, {}},
      {"new delay replaces the pending timer", 33, 5, 5, {}},
      {"no delay works at once", std::nullopt, 0, std::nullopt, {kNoWorkPending}},
      {"negative delay works at once", 20, -1, std::nullopt, {kNoWorkPending}},
      {"no work pending keeps the pending timer", 20, kNoWorkPending, 20, {}},
      {"no work pending without a timer waits the longest", std::nullopt, kNoWorkPending, 33,
       {}},
  };
  for (const Case& c : cases) {
    RecordingPump pump;
    // Set directly, so the pump meets a pending timer that it did not ask for in this call.
    pump.timer = c.pending_timer;
    pump.OnScheduleWork(c.delay_ms);
    EXPECT_EQ(pump.timer, c.timer) << c.name;
    EXPECT_EQ(pump.requests, c.requests) << c.name;
  }
}

TEST(ExternalPumpTest, TimerFiringDoesTheWork) {
  RecordingPump pump;
  pump.OnScheduleWork(10);
  // The timer must be gone after firing, or the pump would take it for pending and hold back later
  // work.
  pump.OnTimerTimeout();
  EXPECT_FALSE(pump.timer);
  EXPECT_EQ(pump.requests, std::vector<int64_t>{kNoWorkPending});
}

TEST(ExternalPumpTest, WorkAskedForInsideCefsWorkRunsRightAfterIt) {
  RecordingPump pump;
  bool inner_request_made = false;
  // Runs inside CefDoMessageLoopWork and asks for work at once, as a nested loop would.
  CefPostTask(TID_UI, base::BindOnce(
                          [](RecordingPump* pump, bool* made) {
                            pump->OnScheduleWork(0);
                            *made = true;
                          },
                          &pump, &inner_request_made));
  // The posted closure runs before this call returns, so its pointers to the locals stay valid and
  // the flag can be read right away.
  pump.OnScheduleWork(0);
  ASSERT_TRUE(inner_request_made);
  // The inner request did not enter CEF again (it asked only for no work in particular); the
  // outer one asks for the skipped work at once.
  EXPECT_EQ(pump.requests, (std::vector<int64_t>{kNoWorkPending, 0}));
}

TEST(ExternalPumpTest, OnlyOnePumpIsTheExternalPump) {
  EXPECT_EQ(client::MainMessageLoopExternalPump::Get(), nullptr);
  {
    RecordingPump pump;
    EXPECT_EQ(client::MainMessageLoopExternalPump::Get(), &pump);
    EXPECT_EQ(client::MainMessageLoop::Get(), &pump);
  }
  // Leaving the block must unregister the pump, or Get would return a pointer to a destroyed
  // object.
  EXPECT_EQ(client::MainMessageLoopExternalPump::Get(), nullptr);
}

TEST(ExternalPumpTest, WorkPostedAfterQuitStillRunsBeforeRunReturns) {
  platform::Application::SharedApplication<platform::Application>();
  std::unique_ptr<client::MainMessageLoopExternalPump> pump =
      client::MainMessageLoopExternalPump::Create();
  bool ran = false;
  // Posted before Run, so it is the first closure to run. It quits and only then posts the second,
  // so a loop that stopped at once on Quit would leave ran false.
  pump->PostClosure(base::BindOnce(
      [](client::MainMessageLoop* loop, bool* ran) {
        loop->Quit();
        loop->PostClosure(base::BindOnce([](bool* ran) { *ran = true; }, ran));
      },
      pump.get(), &ran));
  EXPECT_EQ(pump->Run(), 0);
  EXPECT_TRUE(ran);
}

TEST(MainMessageLoopStdTest, ClosuresFromAnyThreadRunOnTheMainThreadUntilQuit) {
  client::MainMessageLoopStd loop;
  EXPECT_EQ(client::MainMessageLoop::Get(), &loop);
  EXPECT_EQ(client::MainMessageLoopExternalPump::Get(), nullptr);
  // Both flags start with the opposite of what is expected, so a closure or thread that never ran
  // fails the test.
  bool posted_from_main_thread = true;
  bool ran_on_main_thread = false;
  // The thread may post before or after Run starts. Both must work, so a closure posted early has
  // to wait in the queue.
  std::thread other([&] {
    posted_from_main_thread = loop.RunsTasksOnCurrentThread();
    loop.PostClosure(base::BindOnce(
        [](client::MainMessageLoop* loop, bool* on_main_thread) {
          *on_main_thread = loop->RunsTasksOnCurrentThread();
          loop->Quit();
        },
        &loop, &ran_on_main_thread));
  });
  EXPECT_EQ(loop.Run(), 0);
  // The thread must end before the loop goes out of scope, and joining makes its write to the flag
  // visible here.
  other.join();
  EXPECT_FALSE(posted_from_main_thread);
  EXPECT_TRUE(ran_on_main_thread);
}

}  // namespace
