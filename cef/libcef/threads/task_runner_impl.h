#ifndef CEF_LIBCEF_THREADS_TASK_RUNNER_IMPL_H_
#define CEF_LIBCEF_THREADS_TASK_RUNNER_IMPL_H_

#include "include/cef_task.h"

namespace cef_internal {

// CefTaskRunner::GetForThread: null for an unknown thread id.
CefRefPtr<CefTaskRunner> TaskRunnerForThread(CefThreadId thread_id);
// CefTaskRunner::GetForCurrentThread.
CefRefPtr<CefTaskRunner> TaskRunnerForCurrentThread();

}  // namespace cef_internal

#endif  // CEF_LIBCEF_THREADS_TASK_RUNNER_IMPL_H_
