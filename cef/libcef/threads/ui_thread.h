#ifndef CEF_LIBCEF_THREADS_UI_THREAD_H_
#define CEF_LIBCEF_THREADS_UI_THREAD_H_

#include <cstdint>
#include <mutex>

#include "include/cef_browser_process_handler.h"
#include "include/cef_task.h"
#include "libcef/threads/task_queue.h"

namespace cef_internal {

// Posting to the UI thread, the process's main thread: through the platform's main loop, or,
// with the external message pump, into the framework's own queue that CefDoMessageLoopWork
// empties.
class UiThread {
 public:
  // Main thread: from now on UI tasks wait in the framework's queue; each post calls
  // `handler`'s OnScheduleMessagePumpWork (if there is a handler) on the posting thread.
  void UseExternalPump(CefRefPtr<CefBrowserProcessHandler> handler);
  // Main thread: back to the platform's loop. Runs the queued tasks that are due and drops the
  // others.
  void UsePlatformLoop();
  // Any thread. Always takes the task.
  void Post(CefRefPtr<CefTask> task, int64_t delay_ms);
  // Main thread: CefDoMessageLoopWork.
  void DoWork();

 private:
  // Runs the queued tasks that are due now, outside the lock.
  void RunDueTasks();
  void Schedule(const CefRefPtr<CefBrowserProcessHandler>& handler, int64_t delay_ms);

  std::mutex mutex_;
  bool external_pump_ = false;
  CefRefPtr<CefBrowserProcessHandler> handler_;
  TaskQueue queue_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_THREADS_UI_THREAD_H_
