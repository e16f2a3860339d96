/*
 * Delivers UI tasks by one of two routes, chosen by a flag under the mutex. With the external
 * pump, Post queues the task and asks the handler for a DoWork call, and DoWork runs what is due
 * and schedules the next call. Tasks and handler are called outside the mutex, so they can post
 * again.
 */
#include "libcef/threads/ui_thread.h"

#include <chrono>
#include <optional>

#include "platform/main_thread.h"
#include "platform/run_loop.h"

namespace cef_internal {

void UiThread::UseExternalPump(CefRefPtr<CefBrowserProcessHandler> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  external_pump_ = true;
  handler_ = std::move(handler);
}

void UiThread::UsePlatformLoop() {
  RunDueTasks();
  // Released after the lock.
  TaskQueue::Tasks dropped;
  CefRefPtr<CefBrowserProcessHandler> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag changes and the queue empties under one lock, so no post can slip into the queue
    // afterwards and be stranded.
    external_pump_ = false;
    handler = std::move(handler_);
    dropped = queue_.TakeAll();
  }
}

void UiThread::Post(CefRefPtr<CefTask> task, int64_t delay_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!external_pump_) {
    lock.unlock();
    // The closure's own reference keeps the task alive after Post returns.
    platform::Closure run = [task] { task->Execute(); };
    if (delay_ms > 0)
      platform::PostDelayedToMainThread(std::move(run), delay_ms);
    else
      platform::PostToMainThread(std::move(run));
    return;
  }
  queue_.Push(std::move(task), delay_ms);
  // Copied under the lock, since UsePlatformLoop may clear the member before Schedule runs.
  CefRefPtr<CefBrowserProcessHandler> handler = handler_;
  lock.unlock();
  Schedule(handler, delay_ms);
}

void UiThread::DoWork() {
  bool external_pump;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    external_pump = external_pump_;
  }
  if (!external_pump) {
    platform::RunLoop::RunOnce(0);
    return;
  }
  RunDueTasks();
  CefRefPtr<CefBrowserProcessHandler> handler;
  std::optional<TaskQueue::Clock::time_point> next_due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    handler = handler_;
    next_due = queue_.NextDueTime();
  }
  if (next_due) {
    // Rounded up: with 2.3 ms left the handler gets 3, as a call after 2 would find nothing due.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*next_due -
                                                                    TaskQueue::Clock::now());
    Schedule(handler, delay.count());
  }
}

void UiThread::RunDueTasks() {
  TaskQueue::Tasks due;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    due = queue_.TakeDue(TaskQueue::Clock::now());
  }
  for (CefRefPtr<CefTask>& task : due) {
    task->Execute();
    task = nullptr;
  }
}

void UiThread::Schedule(const CefRefPtr<CefBrowserProcessHandler>& handler, int64_t delay_ms) {
  if (handler)
    handler->OnScheduleMessagePumpWork(delay_ms > 0 ? delay_ms : 0);
}

}  // namespace cef_internal
