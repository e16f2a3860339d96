/*
 * Wraps a std::function in a reference-counted CefTask and posts it to the given thread; the task
 * owns the function, so its captures live as long as the task.
 */
#include "libcef/network/post_task.h"

#include "libcef/threads/threads.h"

namespace cef_internal {
namespace {

class WorkTask : public CefTask {
 public:
  explicit WorkTask(std::function<void()> work) : work_(std::move(work)) {}

  // CefTask methods:
  void Execute() override { work_(); }

 private:
  std::function<void()> work_;

  IMPLEMENT_REFCOUNTING(WorkTask);
};

}  // namespace

bool PostWork(CefThreadId thread_id, std::function<void()> work) {
  return Threads::Get().Post(thread_id, new WorkTask(std::move(work)), 0);
}

}  // namespace cef_internal
