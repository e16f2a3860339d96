/*
 * Wraps plain functions as tasks for the framework's threads and tells which thread is current.
 * Tasks are posted without delay.
 */
#include "libcef/browser/thread_util.h"

#include "libcef/threads/threads.h"

namespace cef_internal {
namespace {

class WorkTask : public CefTask {
 public:
  explicit WorkTask(std::function<void()> work) : work_(std::move(work)) {}

  // CefTask methods:
  void Execute() override { work_(); }

 private:
  const std::function<void()> work_;

  IMPLEMENT_REFCOUNTING(WorkTask);
};

}  // namespace

bool PostWork(CefThreadId thread_id, std::function<void()> work) {
  return Threads::Get().Post(thread_id, new WorkTask(std::move(work)), 0);
}

bool OnUiThread() {
  return Threads::Get().CurrentlyOn(TID_UI);
}

bool OnIoThread() {
  return Threads::Get().CurrentlyOn(TID_IO);
}

// On the UI thread the work finishes before this returns, ahead of tasks already queued; elsewhere
// the caller must not count on it having run.
void RunOnUiThread(std::function<void()> work) {
  if (OnUiThread())
    work();
  else
    PostWork(TID_UI, std::move(work));
}

}  // namespace cef_internal
