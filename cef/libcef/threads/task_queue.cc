/*
 * Holds tasks in a map sorted by due time, so taking the due ones means cutting off its front.
 */
#include "libcef/threads/task_queue.h"

#include <algorithm>

namespace cef_internal {
namespace {

// Far enough for any real delay, near enough never to overflow the clock.
constexpr int64_t kMaxDelayMs = int64_t{1} << 40;

}  // namespace

void TaskQueue::Push(CefRefPtr<CefTask> task, int64_t delay_ms) {
  const auto delay = std::chrono::milliseconds(std::clamp<int64_t>(delay_ms, 0, kMaxDelayMs));
  // The sequence number keeps keys unique, so two tasks due at the same instant both stay in the
  // map.
  tasks_.emplace(Key{Clock::now() + delay, next_sequence_++}, std::move(task));
}

TaskQueue::Tasks TaskQueue::TakeDue(Clock::time_point now) {
  Tasks due;
  auto it = tasks_.begin();
  for (; it != tasks_.end() && it->first.due <= now; ++it)
    due.push_back(std::move(it->second));
  tasks_.erase(tasks_.begin(), it);
  return due;
}

TaskQueue::Tasks TaskQueue::TakeAll() {
  // No due time lies beyond the clock's maximum, so every task counts as due.
  return TakeDue(Clock::time_point::max());
}

std::optional<TaskQueue::Clock::time_point> TaskQueue::NextDueTime() const {
  if (tasks_.empty())
    return std::nullopt;
  return tasks_.begin()->first.due;
}

}  // namespace cef_internal
