#ifndef CEF_LIBCEF_THREADS_TASK_THREAD_H_
#define CEF_LIBCEF_THREADS_TASK_THREAD_H_

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "include/cef_task.h"
#include "libcef/threads/task_queue.h"

namespace cef_internal {

// One of the framework's own threads: runs the tasks posted to it, in due order.
class TaskThread {
 public:
  explicit TaskThread(std::string name);
  // Stops the thread if it runs.
  ~TaskThread();
  TaskThread(const TaskThread&) = delete;
  TaskThread& operator=(const TaskThread&) = delete;

  // Starts the thread; it takes tasks from now on.
  void Start();
  // Takes no more tasks, runs the ones that are due, drops (releases) the others on the thread
  // and joins it. Must not be called on the thread itself.
  void Stop();
  // Queues `task`; false when the thread takes no tasks. Any thread.
  bool Post(CefRefPtr<CefTask> task, int64_t delay_ms);
  // True when called on this thread.
  bool IsCurrent() const;

 private:
  void Run();
  // Waits until a task is due or the thread stops; false when it stops with nothing due.
  bool WaitForWork(std::unique_lock<std::mutex>& lock);

  const std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  TaskQueue queue_;
  bool accepting_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_THREADS_TASK_THREAD_H_
