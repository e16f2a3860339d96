#ifndef CEF_LIBCEF_THREADS_TASK_QUEUE_H_
#define CEF_LIBCEF_THREADS_TASK_QUEUE_H_

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "include/cef_task.h"

namespace cef_internal {

// Tasks ordered by due time, then by posting order. Not thread-safe: its owner locks.
class TaskQueue {
 public:
  using Clock = std::chrono::steady_clock;
  using Tasks = std::vector<CefRefPtr<CefTask>>;

  // Adds `task`, due `delay_ms` from now (at once for 0 or less).
  void Push(CefRefPtr<CefTask> task, int64_t delay_ms);
  // Removes and returns the tasks due at `now`, in order.
  Tasks TakeDue(Clock::time_point now);
  // Removes and returns every task.
  Tasks TakeAll();
  // When the first task is due; nothing when the queue is empty.
  std::optional<Clock::time_point> NextDueTime() const;

 private:
  struct Key {
    Clock::time_point due;
    uint64_t sequence;
    auto operator<=>(const Key&) const = default;
  };

  std::map<Key, CefRefPtr<CefTask>> tasks_;
  uint64_t next_sequence_ = 0;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_THREADS_TASK_QUEUE_H_
