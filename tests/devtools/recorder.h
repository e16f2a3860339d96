#ifndef TESTS_DEVTOOLS_RECORDER_H_
#define TESTS_DEVTOOLS_RECORDER_H_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "libcef/devtools/protocol_types.h"

// Collects what the reader thread hands over and lets the test wait for it.
template <typename T>
class Recorder {
 public:
  // Notifies with the lock held: a waiter that sees the item may destroy the recorder at once.
  void Add(const T& item) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(item);
    condition_.notify_all();
  }
  // True once an item matches |predicate| within |timeout|.
  bool WaitFor(const std::function<bool(const T&)>& predicate,
               std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return condition_.wait_for(lock, timeout, [&] {
      for (const T& item : items_) {
        if (predicate(item))
          return true;
      }
      return false;
    });
  }
  // True once |count| items have come within |timeout|.
  bool WaitForCount(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return condition_.wait_for(lock, timeout, [&] { return items_.size() >= count; });
  }
  std::vector<T> Items() {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable condition_;
  std::vector<T> items_;
};

using EventRecorder = Recorder<cef_engine::devtools::Event>;
using ReplyRecorder = Recorder<cef_engine::devtools::Reply>;

#endif  // TESTS_DEVTOOLS_RECORDER_H_
