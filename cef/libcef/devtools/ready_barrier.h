#ifndef CEF_LIBCEF_DEVTOOLS_READY_BARRIER_H_
#define CEF_LIBCEF_DEVTOOLS_READY_BARRIER_H_

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace cef_engine::devtools {

// Runs `done` once each of `count` parts has called its own ready, on the thread of the last.
// A part called more than once counts once; each part keeps the barrier alive. Any thread.
class ReadyBarrier {
 public:
  static std::shared_ptr<ReadyBarrier> Make(size_t count, std::function<void()> done) {
    auto barrier = std::shared_ptr<ReadyBarrier>(new ReadyBarrier(count, std::move(done)));
    barrier->weak_self_ = barrier;
    if (count == 0)
      barrier->done_();
    return barrier;
  }

  std::function<void()> Part() {
    auto called = std::make_shared<std::atomic<bool>>(false);
    return [this, self = weak_self_.lock(), called] {
      if (!called->exchange(true) && remaining_.fetch_sub(1) == 1)
        done_();
    };
  }
  // A part beyond the `count` of Make: only while the barrier still waits, that is before the
  // last of the parts handed out so far has called.
  std::function<void()> AddPart() {
    remaining_.fetch_add(1);
    return Part();
  }

 private:
  ReadyBarrier(size_t count, std::function<void()> done)
      : remaining_(count), done_(std::move(done)) {}

  std::atomic<size_t> remaining_;
  const std::function<void()> done_;
  std::weak_ptr<ReadyBarrier> weak_self_;
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_READY_BARRIER_H_
