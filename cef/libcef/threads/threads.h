#ifndef CEF_LIBCEF_THREADS_THREADS_H_
#define CEF_LIBCEF_THREADS_THREADS_H_

#include <array>
#include <cstdint>
#include <optional>

#include "include/cef_task.h"
#include "libcef/threads/task_thread.h"
#include "libcef/threads/ui_thread.h"

namespace cef_internal {

// The framework's threads: UI (the main thread) and its own IO and file threads.
class Threads {
 public:
  // The process-wide instance; never destroyed, so that no thread is joined at exit.
  static Threads& Get();

  // Main thread: starts the IO and file threads.
  void Start();
  // Main thread: stops them after they have run their due tasks.
  void Stop();

  UiThread& ui() { return ui_; }

  // CefPostDelayedTask. False for an unknown id or a thread that takes no tasks.
  bool Post(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms);
  // CefCurrentlyOn.
  bool CurrentlyOn(CefThreadId thread_id);
  // The framework thread the caller runs on, if any.
  std::optional<CefThreadId> CurrentThread();

 private:
  Threads();
  // The own thread of `thread_id`; null for TID_UI and unknown ids.
  TaskThread* Find(CefThreadId thread_id);

  UiThread ui_;
  // Indexed by thread id - 1: TID_FILE_BACKGROUND to TID_IO.
  std::array<TaskThread, 5> threads_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_THREADS_THREADS_H_
