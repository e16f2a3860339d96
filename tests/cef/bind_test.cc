/*
 * Checks how bound callbacks hold their arguments and receivers, and that reference counting
 * destroys an object exactly once. Counter serves as receiver: it adds into a running total and
 * reports its destruction through an outside counter, which stays readable after the object is
 * gone. Once callbacks are used up by Run, whereas repeating ones can be copied and run again.
 */
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "include/base/cef_bind.h"
#include "include/base/cef_callback.h"
#include "include/cef_base.h"

namespace {

// Weighs the arguments by 100, 10 and 1 so that each shows in its own digit: 1, "ab" and 3 give
// 100 + 20 + 3 = 123.
int Join(int a, const std::string& b, std::unique_ptr<int> c) {
  return a * 100 + static_cast<int>(b.size()) * 10 + *c;
}

class Counter : public CefBaseRefCounted {
 public:
  explicit Counter(std::atomic<int>* destroyed) : destroyed_(destroyed) {}

  int Add(int a, int b) { return total_ += a + b; }
  int total() const { return total_; }

 private:
  // Private, so that an object goes away through its last reference and not through a direct
  // delete.
  ~Counter() override { ++*destroyed_; }

  std::atomic<int>* destroyed_;
  int total_ = 0;

  IMPLEMENT_REFCOUNTING(Counter);
};

TEST(BindTest, BindsLeadingArgumentsOfFunctionsAndLambdas) {
  base::OnceCallback<int(std::unique_ptr<int>)> partial =
      base::BindOnce(&Join, 1, std::string("ab"));
  EXPECT_EQ(std::move(partial).Run(std::make_unique<int>(3)), 123);
  EXPECT_TRUE(partial.is_null());

  int out = 0;
  // The bound pointer can only be moved, which works because a once callback gives its arguments
  // away when it runs.
  base::OnceCallback<void(int*)> writes =
      base::BindOnce([](std::unique_ptr<int> value, int* out) { *out = *value; },
                     std::make_unique<int>(7));
  std::move(writes).Run(&out);
  EXPECT_EQ(out, 7);
}

TEST(BindTest, ReceiverReferencesKeepTheObjectUnlessUnretained) {
  std::atomic<int> destroyed = 0;
  CefRefPtr<Counter> counter = new Counter(&destroyed);
  // Holds a counted reference, which keeps the object alive after `counter` is cleared below.
  base::OnceCallback<int(int)> held = base::BindOnce(&Counter::Add, counter, 1);
  base::RepeatingCallback<int(int, int)> unretained =
      base::BindRepeating(&Counter::Add, base::Unretained(counter.get()));
  base::OnceCallback<int(int, int)> raw = base::BindOnce(&Counter::Add, counter.get());
  EXPECT_FALSE(counter->HasOneRef());
  EXPECT_EQ(unretained.Run(1, 1), 2);
  EXPECT_EQ(unretained.Run(1, 1), 4);
  EXPECT_EQ(std::move(raw).Run(0, 1), 5);

  counter = nullptr;
  EXPECT_EQ(destroyed, 0);
  // Adds 1 + 2 to the total of 5 left by the earlier calls. Running also releases the last
  // reference, so the object is destroyed and `unretained` must not be run after this.
  EXPECT_EQ(std::move(held).Run(2), 8);
  EXPECT_EQ(destroyed, 1);
}

TEST(BindTest, RepeatingCallbacksShareStateAndStandForOnceCallbacks) {
  int calls = 0;
  base::RepeatingClosure repeating = base::BindRepeating([](int* calls) { ++*calls; }, &calls);
  base::RepeatingClosure copy = repeating;
  repeating.Run();
  copy.Run();
  base::OnceClosure once = copy;
  std::move(once).Run();
  EXPECT_EQ(calls, 3);
  // A null repeating callback must convert to a null once callback, not to a non-null wrapper that
  // would fail only when run.
  EXPECT_TRUE(base::OnceClosure(base::RepeatingClosure()).is_null());
}

TEST(BindTest, NullCallbackFailsItsCheckWhenRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(base::OnceClosure().Run(), "Check failed: invoker_");
}

TEST(RefCountTest, CountsAcrossThreadsAndDeletesOnce) {
  std::atomic<int> destroyed = 0;
  CefRefPtr<Counter> counter = new Counter(&destroyed);
  std::vector<std::thread> threads;
  // Each thread holds one captured reference and takes and drops another 10000 times. A lost
  // update would leave the count wrong, and HasOneRef would fail after the joins.
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([counter] {
      for (int j = 0; j < 10000; ++j)
        CefRefPtr<Counter> extra = counter;
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_TRUE(counter->HasOneRef());
  EXPECT_TRUE(counter->HasAtLeastOneRef());
  counter = nullptr;
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
