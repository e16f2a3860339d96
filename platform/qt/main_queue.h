#ifndef PLATFORM_QT_MAIN_QUEUE_H_
#define PLATFORM_QT_MAIN_QUEUE_H_

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "platform/main_thread.h"

class QObject;
class QTimer;

namespace platform::qt {

// The closures posted to the main thread, ordered by due time then posting order. The Qt
// event loop runs them once the queue is attached to the Qt application.
class MainQueue {
 public:
  static MainQueue& Get();

  // Any thread.
  void Post(Closure closure, int64_t delay_ms);

  // Main thread, right after the Qt application is made: starts delivering closures.
  void Attach();

  // Main thread, before the Qt application goes: stops delivering; queued closures stay.
  void Detach();

 private:
  using Clock = std::chrono::steady_clock;
  using Key = std::pair<Clock::time_point, uint64_t>;

  MainQueue() = default;

  // Main thread: runs the closures that were due when it started, then arms the wake-up for
  // the next one.
  void RunDueClosures();
  void ScheduleNext();
  void WakeLocked();

  std::mutex mutex_;
  std::map<Key, Closure> closures_;
  uint64_t next_sequence_ = 0;
  QObject* receiver_ = nullptr;
  QTimer* timer_ = nullptr;
  bool wake_pending_ = false;
  // Main thread: how many RunDueClosures are under way (more than one in nested loops).
  int runs_ = 0;
};

}  // namespace platform::qt

#endif  // PLATFORM_QT_MAIN_QUEUE_H_
