/*
 * Runs a worker thread that sleeps until a task is due or a stop is requested. Post and Stop
 * change the shared state under the mutex and then wake the loop, which takes due tasks in
 * batches.
 */
#include "libcef/threads/task_thread.h"

#include <pthread.h>

namespace cef_internal {
namespace {

thread_local const TaskThread* g_current_thread = nullptr;

}  // namespace

TaskThread::TaskThread(std::string name) : name_(std::move(name)) {}

TaskThread::~TaskThread() {
  Stop();
}

void TaskThread::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_.joinable())
    return;
  accepting_ = true;
  stopping_ = false;
  thread_ = std::thread(&TaskThread::Run, this);
}

void TaskThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable())
      return;
    accepting_ = false;
    stopping_ = true;
  }
  // The mutex is free by now: Run must lock it again to see the stop flag, so joining under it
  // would deadlock.
  wake_.notify_all();
  thread_.join();
}

bool TaskThread::Post(CefRefPtr<CefTask> task, int64_t delay_ms) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_)
      return false;
    queue_.Push(std::move(task), delay_ms);
  }
  wake_.notify_all();
  return true;
}

bool TaskThread::IsCurrent() const {
  return g_current_thread == this;
}

void TaskThread::Run() {
  g_current_thread = this;
  pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
  std::unique_lock<std::mutex> lock(mutex_);
  while (WaitForWork(lock)) {
    TaskQueue::Tasks due = queue_.TakeDue(TaskQueue::Clock::now());
    // Tasks run unlocked, so they can post to this same thread.
    lock.unlock();
    for (CefRefPtr<CefTask>& task : due) {
      task->Execute();
      task = nullptr;
    }
    lock.lock();
  }
  // Taken under the lock but released after it, as a task's destructor may post again.
  TaskQueue::Tasks dropped = queue_.TakeAll();
  lock.unlock();
  dropped.clear();
  g_current_thread = nullptr;
}

bool TaskThread::WaitForWork(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    const auto next_due = queue_.NextDueTime();
    // Tested before the stop flag, so due tasks still run during a stop.
    if (next_due && *next_due <= TaskQueue::Clock::now())
      return true;
    if (stopping_)
      return false;
    if (next_due)
      wake_.wait_until(lock, *next_due);
    else
      wake_.wait(lock);
  }
}

}  // namespace cef_internal
