/*
 * Wraps a closure in a CefTask so that it can be posted to a CEF thread, at once or after a delay.
 */
#include "include/wrapper/cef_closure_task.h"

namespace {

class ClosureTask : public CefTask {
 public:
  explicit ClosureTask(base::OnceClosure closure) : closure_(std::move(closure)) {}

  // CefTask methods:
  void Execute() override {
    // Running consumes the closure, so a null closure or a second Execute does nothing.
    if (closure_)
      std::move(closure_).Run();
  }

 private:
  base::OnceClosure closure_;

  IMPLEMENT_REFCOUNTING(ClosureTask);
};

}  // namespace

CefRefPtr<CefTask> CefCreateClosureTask(base::OnceClosure closure) {
  return new ClosureTask(std::move(closure));
}

bool CefPostTask(CefThreadId thread_id, base::OnceClosure closure) {
  // Passing a CefTask picks the other overload, so this is no recursion.
  return CefPostTask(thread_id, CefCreateClosureTask(std::move(closure)));
}

bool CefPostDelayedTask(CefThreadId thread_id, base::OnceClosure closure, int64_t delay_ms) {
  return CefPostDelayedTask(thread_id, CefCreateClosureTask(std::move(closure)), delay_ms);
}
