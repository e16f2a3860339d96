#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_

#include <cstdint>

#include "include/cef_base.h"

// Work to run on one of the framework's threads.
class CefTask : public virtual CefBaseRefCounted {
 public:
  // Runs the work, on the thread the task was posted to.
  virtual void Execute() = 0;
};

// Posts tasks to one thread. Reached through GetForThread or GetForCurrentThread.
class CefTaskRunner : public virtual CefBaseRefCounted {
 public:
  // The runner of the calling thread; null when it is none of the framework's threads.
  static CefRefPtr<CefTaskRunner> GetForCurrentThread();
  // The runner of `thread_id`.
  static CefRefPtr<CefTaskRunner> GetForThread(CefThreadId thread_id);

  // True when `that` posts to the same thread.
  virtual bool IsSame(CefRefPtr<CefTaskRunner> that) = 0;
  // True when called on this runner's thread.
  virtual bool BelongsToCurrentThread() = 0;
  // True when this runner posts to `thread_id`.
  virtual bool BelongsToThread(CefThreadId thread_id) = 0;
  // Same as CefPostTask on this runner's thread.
  virtual bool PostTask(CefRefPtr<CefTask> task) = 0;
  // Same as CefPostDelayedTask on this runner's thread.
  virtual bool PostDelayedTask(CefRefPtr<CefTask> task, int64_t delay_ms) = 0;
};

// True when called on the thread `thread_id`. Any thread.
bool CefCurrentlyOn(CefThreadId thread_id);

// Runs `task` on `thread_id` as soon as possible, after the tasks posted there before it.
// TID_UI takes tasks at any time; the other threads only between CefInitialize and CefShutdown.
// False (and the task is dropped) when the thread takes no tasks. Any thread.
bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task);

// Runs `task` on `thread_id` no sooner than `delay_ms` milliseconds from now; tasks due at the
// same time run in posting order. Otherwise as CefPostTask.
bool CefPostDelayedTask(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms);

#endif  // CEF_INCLUDE_CEF_TASK_H_
