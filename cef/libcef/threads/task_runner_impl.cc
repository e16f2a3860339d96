/*
 * Hands out task runners that hold just a thread id and forward their calls to the shared Threads
 * instance. A runner owns no thread, so posting through it fails whenever Threads refuses the
 * task.
 */
#include "libcef/threads/task_runner_impl.h"

#include "libcef/threads/threads.h"

namespace cef_internal {
namespace {

class TaskRunnerImpl : public CefTaskRunner {
 public:
  explicit TaskRunnerImpl(CefThreadId thread_id) : thread_id_(thread_id) {}

  // CefTaskRunner methods:
  bool IsSame(CefRefPtr<CefTaskRunner> that) override {
    // Compares thread ids, not objects: each lookup creates a new runner, so two runners for one
    // thread have different addresses.
    return that && that->BelongsToThread(thread_id_);
  }
  bool BelongsToCurrentThread() override { return Threads::Get().CurrentlyOn(thread_id_); }
  bool BelongsToThread(CefThreadId thread_id) override { return thread_id == thread_id_; }
  bool PostTask(CefRefPtr<CefTask> task) override { return PostDelayedTask(task, 0); }
  bool PostDelayedTask(CefRefPtr<CefTask> task, int64_t delay_ms) override {
    return Threads::Get().Post(thread_id_, task, delay_ms);
  }

 private:
  const CefThreadId thread_id_;

  IMPLEMENT_REFCOUNTING(TaskRunnerImpl);
};

}  // namespace

CefRefPtr<CefTaskRunner> TaskRunnerForThread(CefThreadId thread_id) {
  if (thread_id < TID_UI || thread_id > TID_IO)
    return nullptr;
  return new TaskRunnerImpl(thread_id);
}

CefRefPtr<CefTaskRunner> TaskRunnerForCurrentThread() {
  const std::optional<CefThreadId> current = Threads::Get().CurrentThread();
  // A thread that Threads does not know has no runner.
  return current ? TaskRunnerForThread(*current) : nullptr;
}

}  // namespace cef_internal
