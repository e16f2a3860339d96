/*
 * Schedules timers and spins the main run loop until a posted task quits it, then counts how often
 * each timer fired. Nothing fires until the loop runs, so a test can set up or invalidate a timer
 * beforehand without a race.
 */
#include <gtest/gtest.h>

#include "platform/main_thread.h"
#include "platform/run_loop.h"
#include "platform/timer.h"
#include "tests/platform/run_loop_for_test.h"

namespace platform {
namespace {

TEST(TimerTest, OneShotTimerFiresOnceOnTheMainThreadAndIsThenInvalid) {
  int fired = 0;
  std::shared_ptr<Timer> timer = Timer::Schedule(0.01, false, [&] {
    EXPECT_TRUE(IsMainThread());
    ++fired;
  });
  EXPECT_TRUE(timer->IsValid());
  // Quits well after the timer is due, leaving time for an unwanted second firing to show.
  PostDelayedToMainThread([] { RunLoop::Quit(); }, 60);
  RunUntilQuit();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->IsValid());
}

TEST(TimerTest, RepeatingTimerFiresUntilInvalidated) {
  int fired = 0;
  // Declared apart from its assignment because the callback captures it by reference to invalidate
  // itself.
  std::shared_ptr<Timer> timer;
  timer = Timer::Schedule(0.002, true, [&] {
    if (++fired == 3) {
      timer->Invalidate();
      // Keeps the loop turning past several more intervals, so a firing after the invalidation
      // would raise the count to 4.
      PostDelayedToMainThread([] { RunLoop::Quit(); }, 20);
    }
  });
  RunUntilQuit();
  EXPECT_EQ(fired, 3);
  timer.reset();
}

TEST(TimerTest, TimerInvalidatedFromAnotherThreadNeverFires) {
  bool fired = false;
  std::shared_ptr<Timer> timer = Timer::Schedule(0.02, false, [&] { fired = true; });
  // Joining at once makes the invalidation complete before the loop starts.
  std::thread([&] { timer->Invalidate(); }).join();
  EXPECT_FALSE(timer->IsValid());
  PostDelayedToMainThread([] { RunLoop::Quit(); }, 40);
  RunUntilQuit();
  EXPECT_FALSE(fired);
}

}  // namespace
}  // namespace platform
