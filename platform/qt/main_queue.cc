#include "platform/qt/main_queue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform::qt {

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Qt's event queue hands a posted event to the main thread under locks that ThreadSanitizer
// cannot see (Qt is not instrumented): the hand-over is told to it.
void HandOver(QEvent* event) {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(event);
#endif
}
void TakeOver(QEvent* event) {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(event);
#endif
}

// Receives the wake-up events that other threads post.
class Receiver : public QObject {
 public:
  explicit Receiver(std::function<void()> on_wake) : on_wake_(std::move(on_wake)) {}

  bool event(QEvent* event) override {
    TakeOver(event);
    if (event->type() != kWakeEvent)
      return QObject::event(event);
    on_wake_();
    return true;
  }

 private:
  std::function<void()> on_wake_;
};

}  // namespace

MainQueue& MainQueue::Get() {
  static MainQueue* queue = new MainQueue();
  return *queue;
}

void MainQueue::Post(Closure closure, int64_t delay_ms) {
  const auto due = Clock::now() + std::chrono::milliseconds(std::max<int64_t>(delay_ms, 0));
  std::lock_guard<std::mutex> lock(mutex_);
  closures_.emplace(Key(due, next_sequence_++), std::move(closure));
  WakeLocked();
}

void MainQueue::Attach() {
  timer_ = new QTimer();
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, [this] { RunDueClosures(); });
  // A closure that runs a nested loop (a modal alert) holds back those queued behind it,
  // whose wake-up started the run it is part of; the nested loop wakes them before it
  // waits.
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                   timer_, [this] {
                     if (runs_ > 0)
                       ScheduleNext();
                   });
  std::lock_guard<std::mutex> lock(mutex_);
  receiver_ = new Receiver([this] { RunDueClosures(); });
  WakeLocked();
}

void MainQueue::Detach() {
  QObject* receiver;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    receiver = receiver_;
    receiver_ = nullptr;
    wake_pending_ = false;
  }
  delete receiver;
  delete timer_;
  timer_ = nullptr;
}

void MainQueue::WakeLocked() {
  if (!receiver_ || wake_pending_ || closures_.empty())
    return;
  wake_pending_ = true;
  auto* wake = new QEvent(kWakeEvent);
  HandOver(wake);
  QCoreApplication::postEvent(receiver_, wake);
}

void MainQueue::RunDueClosures() {
  ++runs_;
  const auto now = Clock::now();
  uint64_t sequence_limit;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_pending_ = false;
    sequence_limit = next_sequence_;
  }
  for (;;) {
    Closure closure;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto first = closures_.begin();
      if (first == closures_.end() || first->first.first > now ||
          first->first.second >= sequence_limit)
        break;
      closure = std::move(first->second);
      closures_.erase(first);
    }
    if (closure)
      closure();
  }
  --runs_;
  ScheduleNext();
}

void MainQueue::ScheduleNext() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!timer_)
    return;  // Detached by a closure.
  if (closures_.empty()) {
    timer_->stop();
    return;
  }
  const auto wait = closures_.begin()->first.first - Clock::now();
  if (wait <= Clock::duration::zero()) {
    timer_->stop();
    WakeLocked();
    return;
  }
  const auto wait_ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  timer_->start(static_cast<int>(std::min<int64_t>(wait_ms, INT32_MAX)));
}

}  // namespace platform::qt
