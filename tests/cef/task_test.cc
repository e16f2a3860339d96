/*
 * Checks that posted tasks run on the right thread, in order of due time, and what becomes of them
 * around startup and shutdown. Tasks report through pointers to locals of the test, so a test has
 * to wait, by running the message loop or shutting CEF down, until no task can use them any more.
 * Where the loop is run, the last expected event quits it.
 */
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cef/test_message_loop.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

namespace {

// Its length also tells Record how many reports to wait for, so an added thread is covered without
// further changes.
constexpr CefThreadId kAllThreads[] = {TID_UI,          TID_FILE_BACKGROUND,  TID_FILE_USER_VISIBLE,
                                       TID_FILE_USER_BLOCKING, TID_PROCESS_LAUNCHER, TID_IO};

// Where a task posted to `posted_to` found itself: the threads for which CefCurrentlyOn said
// true, and whether the current task runner is the one of `posted_to`.
struct Observation {
  CefThreadId posted_to;
  std::vector<CefThreadId> currently_on;
  bool on_runner = false;
};
using Observations = std::vector<Observation>;

Observation Observe(CefThreadId posted_to) {
  Observation observation{posted_to, {}, false};
  for (CefThreadId thread : kAllThreads) {
    if (CefCurrentlyOn(thread))
      observation.currently_on.push_back(thread);
  }
  // The runner is tested first, as there may be none for the current thread; the remaining checks
  // then run only on a valid one.
  CefRefPtr<CefTaskRunner> runner = CefTaskRunner::GetForCurrentThread();
  observation.on_runner = runner && runner->BelongsToCurrentThread() &&
                          runner->IsSame(CefTaskRunner::GetForThread(posted_to));
  return observation;
}

// Runs only on the UI thread, so the list needs no lock. With six threads in the table, the sixth
// report ends the loop.
void Record(Observations* seen, Observation observation) {
  seen->push_back(observation);
  if (seen->size() == std::size(kAllThreads))
    CefQuitMessageLoop();
}

// Observe runs here, on the target thread, because bound arguments are evaluated before the post.
// Only its finished result travels to the UI thread; binding Observe itself would describe the UI
// thread each time.
void ObserveAndReport(CefThreadId posted_to, Observations* seen) {
  CefPostTask(TID_UI, base::BindOnce(&Record, seen, Observe(posted_to)));
}

void PostObserver(CefThreadId target, Observations* seen) {
  EXPECT_TRUE(CefPostTask(target, base::BindOnce(&ObserveAndReport, target, seen)));
}

// The member starts CEF before each test body and stops it afterwards. A constructor cannot report
// failure to the test, so each body first asserts that the start succeeded.
class TaskTest : public testing::Test {
 protected:
  ScopedCefRuntime runtime_;
};

TEST_F(TaskTest, EachTaskRunsOnTheThreadItWasPostedTo) {
  ASSERT_TRUE(runtime_.initialized());
  Observations seen;
  for (CefThreadId thread : kAllThreads) {
    // Posted from another thread than the target: UI tasks from IO, the others from UI.
    const CefThreadId poster = thread == TID_UI ? TID_IO : TID_UI;
    CefPostTask(poster, base::BindOnce(&PostObserver, thread, &seen));
  }
  RunMessageLoop();

  ASSERT_EQ(seen.size(), std::size(kAllThreads));
  for (const Observation& observation : seen) {
    // Compares the whole list, so a thread that also claims to be another one fails, not just one
    // that misses itself.
    EXPECT_EQ(observation.currently_on, std::vector<CefThreadId>{observation.posted_to})
        << "posted to thread " << observation.posted_to;
    EXPECT_TRUE(observation.on_runner) << "posted to thread " << observation.posted_to;
  }
}

TEST_F(TaskTest, DelayedTasksRunByDueTimeThenInPostingOrder) {
  ASSERT_TRUE(runtime_.initialized());
  // Sorting the indices by delay gives 3 and 5 for 0 ms, 1 and 4 for 20 ms, 2 for 40 ms and 0 for
  // 60 ms. Equal delays keep their posting order, so 3 comes before 5 and 1 before 4.
  static constexpr int64_t kDelays[] = {60, 20, 40, 0, 20, 0};
  const std::vector<int> expected_order = {3, 5, 1, 4, 2, 0};
  for (CefThreadId thread : {TID_UI, TID_IO}) {
    std::vector<int> order;
    std::mutex mutex;
    for (int i = 0; i < static_cast<int>(std::size(kDelays)); ++i) {
      CefPostDelayedTask(thread, base::BindOnce([](int i, std::vector<int>* order, std::mutex* mutex) {
                           std::lock_guard<std::mutex> lock(*mutex);
                           order->push_back(i);
                           if (order->size() == std::size(kDelays))
                             CefQuitMessageLoop();
                         }, i, &order, &mutex),
                         kDelays[i]);
    }
    RunMessageLoop();
    // The last task asks the loop to quit while it still holds the mutex. On the IO pass, taking
    // the lock here waits for that task to let go before the list is read and the locals are
    // destroyed.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(order, expected_order) << "thread " << thread;
  }
}

// The UI thread is the main thread, which can queue tasks before CEF starts; the others have no
// running thread to take them. An unknown thread number is refused and has no task runner.
TEST(TaskPostingTest, OnlyTheUiThreadTakesTasksWhileCefDoesNotRun) {
  EXPECT_FALSE(CefPostTask(TID_IO, base::BindOnce([] {})));
  EXPECT_FALSE(CefPostTask(TID_FILE_USER_BLOCKING, base::BindOnce([] {})));
  EXPECT_FALSE(CefPostTask(static_cast<CefThreadId>(42), base::BindOnce([] {})));
  EXPECT_FALSE(CefTaskRunner::GetForThread(static_cast<CefThreadId>(42)));
  EXPECT_FALSE(CefPostTask(TID_IO, CefRefPtr<CefTask>()));

  bool ran = false;
  EXPECT_TRUE(CefPostTask(TID_UI, base::BindOnce([](bool* ran) {
                            *ran = true;
                            CefQuitMessageLoop();
                          }, &ran)));
  RunMessageLoop();
  EXPECT_TRUE(ran);
}

TEST(TaskPostingTest, ShutdownRunsDueTasksAndDropsDelayedOnes) {
  std::atomic<bool> due_ran = false;
  std::atomic<bool> delayed_ran = false;
  {
    ScopedCefRuntime runtime;
    ASSERT_TRUE(runtime.initialized());
    // Keeps the background thread busy for 50 ms, so the next task is still queued when the block
    // ends and only a shutdown that drains due tasks will run it. The task with a delay of 60000
    // ms is far from due and must be dropped, not waited for.
    CefPostTask(TID_FILE_BACKGROUND, base::BindOnce([] {
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }));
    CefPostTask(TID_FILE_BACKGROUND, base::BindOnce([](std::atomic<bool>* ran) { *ran = true; },
                                                    &due_ran));
    CefPostDelayedTask(TID_FILE_BACKGROUND,
                       base::BindOnce([](std::atomic<bool>* ran) { *ran = true; }, &delayed_ran),
                       60000);
  }
  EXPECT_TRUE(due_ran);
  EXPECT_FALSE(delayed_ran);
  EXPECT_FALSE(CefPostTask(TID_FILE_BACKGROUND, base::BindOnce([] {})));
}

// Deleted on the UI thread whatever thread drops the last reference.
class UiBound : public base::RefCountedThreadSafe<UiBound, CefDeleteOnThread<TID_UI>> {
 public:
  explicit UiBound(bool* deleted_on_ui) : deleted_on_ui_(deleted_on_ui) {}

 private:
  // The destructor is private, so the deleter needs this to destroy the object once it is on the
  // UI thread.
  friend struct CefDeleteOnThread<TID_UI>;
  ~UiBound() {
    *deleted_on_ui_ = CefCurrentlyOn(TID_UI);
    // Ends the loop in the test, so the flag above is written before RunMessageLoop returns.
    CefQuitMessageLoop();
  }

  bool* deleted_on_ui_;
};

TEST_F(TaskTest, DeleteOnThreadDeletesOnThatThread) {
  ASSERT_TRUE(runtime_.initialized());
  bool deleted_on_ui = false;
  scoped_refptr<UiBound> object = new UiBound(&deleted_on_ui);
  // Moves the test's only reference into the task, so the last one is dropped on the IO thread
  // while the deletion has to happen on the UI thread. A copy kept in the test would make
  // HasOneRef fail.
  CefPostTask(TID_IO, base::BindOnce([](scoped_refptr<UiBound> last) { EXPECT_TRUE(last->HasOneRef()); },
                                     std::move(object)));
  RunMessageLoop();
  EXPECT_TRUE(deleted_on_ui);
}

}  // namespace
