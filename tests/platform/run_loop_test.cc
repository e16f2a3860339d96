/*
 * Checks the order and the thread in which posted closures run, and how Run, RunOnce and Quit work
 * together, nested loops included. Most tests post closures, the last of which quits, and then
 * call RunUntilQuit, which reports a failure instead of hanging if no quit comes. The closures
 * refer to locals of the test, so they must all have run before it returns. The final tests cover
 * Thread::Perform with and without waiting.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/main_thread.h"
#include "platform/run_loop.h"
#include "platform/thread.h"
#include "platform/timer.h"
#include "tests/platform/run_loop_for_test.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

TEST(MainThreadTest, OnlyTheProcessMainThreadIsTheMainThread) {
  EXPECT_TRUE(IsMainThread());
  bool other_is_main = true;
  // Joined at once, so the result is written before it is read.
  std::thread([&] { other_is_main = IsMainThread(); }).join();
  EXPECT_FALSE(other_is_main);
}

// Must stay the first test that runs the loop: the closures are posted before the Qt
// application exists.
TEST(MainThreadTest, ClosuresPostedBeforeTheLoopRunsRunInPostingOrderOnceItDoes) {
  std::vector<std::string> ran;
  PostToMainThread([&] { ran.push_back("main 1"); });
  // The join makes this post complete before "main 2" is posted, which fixes the expected order
  // across the two threads.
  std::thread([&] { PostToMainThread([&] { ran.push_back("other"); }); }).join();
  PostToMainThread([&] { ran.push_back("main 2"); });
  PostToMainThread([] { RunLoop::Quit(); });
  // Posting alone must not run anything, even on the main thread.
  EXPECT_TRUE(ran.empty());
  RunUntilQuit();
  EXPECT_EQ(ran, (std::vector<std::string>{"main 1", "other", "main 2"}));
}

TEST(MainThreadTest, DelayedClosuresRunByDueTimeNotBeforeTheirDelay) {
  struct Post {
    std::string name;
    int64_t delay_ms;
  };
  // Closures with equal delays keep their posting order, so "a" comes before "c". The delay of -5
  // counts as already due and not as earlier than 0, so "e" runs after "b".
  const std::vector<Post> posts = {{"a", 40}, {"b", 0}, {"c", 40}, {"d", 10}, {"e", -5}};
  std::vector<std::string> ran;
  const auto posted_at = Clock::now();
  for (const Post& post : posts) {
    PostDelayedToMainThread(
        [&, post] {
          EXPECT_GE(Clock::now() - posted_at, std::chrono::milliseconds(post.delay_ms))
              << post.name;
          ran.push_back(post.name);
        },
        post.delay_ms);
  }
  // Due after the longest delay of 40 ms, so the loop ends only when all the others have run.
  PostDelayedToMainThread([] { RunLoop::Quit(); }, 50);
  RunUntilQuit();
  EXPECT_EQ(ran, (std::vector<std::string>{"b", "e", "d", "a", "c"}));
}

TEST(MainThreadTest, ClosuresFromManyThreadsAllRunOnTheMainThreadInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kPostsPerThread = 500;
  std::vector<std::vector<int>> ran(kThreads);
  // A plain int and plain vectors are enough, because only closures on the main thread touch them
  // while the loop runs.
  int remaining = kThreads * kPostsPerThread;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([&, thread] {
      for (int post = 0; post < kPostsPerThread; ++post) {
        PostToMainThread([&, thread, post] {
          EXPECT_TRUE(IsMainThread());
          ran[thread].push_back(post);
          // The last of the 4 x 500 = 2000 closures ends the loop, whichever thread posted it.
          if (--remaining == 0)
            RunLoop::Quit();
        });
      }
    });
  }
  RunUntilQuit();
  for (std::thread& thread : threads)
    thread.join();
  for (const std::vector<int>& posts : ran) {
    ASSERT_EQ(posts.size(), static_cast<size_t>(kPostsPerThread));
    // Order is promised within one thread's posts only; how the threads interleave is left open.
    for (int post = 0; post < kPostsPerThread; ++post)
      EXPECT_EQ(posts[post], post);
  }
}

TEST(RunLoopTest, QuitFromAnotherThreadEndsRun) {
  std::thread quitter;
  // The thread is started from inside the loop, so its Quit comes while Run is active.
  PostToMainThread([&] { quitter = std::thread([] { RunLoop::Quit(); }); });
  RunUntilQuit();
  quitter.join();
}

TEST(RunLoopTest, QuitBeforeRunMakesRunReturnAfterWhatIsPending) {
  bool ran = false;
  PostToMainThread([&] { ran = true; });
  // A quit that comes early is remembered: Run still handles the closure posted above and then
  // returns.
  RunLoop::Quit();
  RunUntilQuit();
  EXPECT_TRUE(ran);
}

TEST(RunLoopTest, QuitEndsOnlyTheInnermostRun) {
  std::vector<std::string> steps;
  PostToMainThread([&] {
    // Posted before the nested Run starts, so it is that inner loop which runs it and which its
    // Quit ends.
    PostToMainThread([&] {
      steps.push_back("inner quits");
      RunLoop::Quit();
    });
    RunLoop::Run();
    steps.push_back("inner returned");
    // The outer loop must still be running to get to this closure; had the first Quit ended both,
    // "outer quits" would be missing.
    PostToMainThread([&] {
      steps.push_back("outer quits");
      RunLoop::Quit();
    });
  });
  RunUntilQuit();
  EXPECT_EQ(steps, (std::vector<std::string>{"inner quits", "inner returned", "outer quits"}));
}

TEST(RunLoopTest, AClosureQueuedBehindOneThatRunsANestedLoopRunsInThatLoop) {
  std::vector<std::string> steps;
  PostToMainThread([&] {
    // As a modal alert does.
    RunLoop::Run();
    steps.push_back("nested loop returned");
    RunLoop::Quit();
  });
  // The closure before this one is still on the stack, inside its nested loop. That loop must pick
  // this one up, or nothing would ever quit it.
  PostToMainThread([&] {
    steps.push_back("queued behind");
    RunLoop::Quit();
  });
  RunUntilQuit();
  EXPECT_EQ(steps, (std::vector<std::string>{"queued behind", "nested loop returned"}));
}

TEST(RunLoopTest, RunOnceHandlesWhatIsPendingAndReturnsWhenNothingArrives) {
  int runs = 0;
  PostToMainThread([&] { ++runs; });
  PostToMainThread([&] { ++runs; });
  // One call with no waiting time handles both closures, not just the first.
  RunLoop::RunOnce(0);
  EXPECT_EQ(runs, 2);
  // With nothing pending, the call has to come back by itself after its limit.
  RunLoop::RunOnce(0.01);
  EXPECT_EQ(runs, 2);
}

TEST(RunLoopTest, RunOnceWaitsForAClosureThatFallsDueWithinItsLimit) {
  bool ran = false;
  PostDelayedToMainThread([&] { ran = true; }, 5);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // One call may return before the closure is due, so it is repeated, with 10 seconds as the limit
  // for a closure that never comes.
  while (!ran && Clock::now() < deadline)
    RunLoop::RunOnce(5);
  EXPECT_TRUE(ran);
}

TEST(ThreadTest, PerformWaitingBlocksTheCallerUntilTheMainThreadRanIt) {
  bool ran_on_main = false;
  bool caller_saw_it = false;
  std::thread caller([&] {
    // A thread started through std::thread has no Thread object of its own.
    EXPECT_EQ(Thread::Current(), nullptr);
    Thread::Main().Perform([&] { ran_on_main = IsMainThread(); }, true);
    // Reads the main thread's result without a lock, which is correct only because the waiting
    // Perform returns after the closure has run.
    caller_saw_it = ran_on_main;
    // Does not wait, so the caller can finish whether or not the loop has handled the quit yet.
    Thread::Main().Perform([] { RunLoop::Quit(); }, false);
  });
  RunUntilQuit();
  caller.join();
  EXPECT_TRUE(caller_saw_it);
}

TEST(ThreadTest, PerformWaitingOnTheMainThreadRunsAtOnce) {
  ASSERT_EQ(Thread::Current(), &Thread::Main());
  bool ran = false;
  // No loop is running here, so a closure that was queued and waited for would block forever; it
  // has to be called directly.
  Thread::Main().Perform([&] { ran = true; }, true);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace platform
