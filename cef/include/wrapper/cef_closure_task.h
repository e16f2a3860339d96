#ifndef CEF_INCLUDE_WRAPPER_CEF_CLOSURE_TASK_H_
#define CEF_INCLUDE_WRAPPER_CEF_CLOSURE_TASK_H_

#include <cstdint>

#include "include/base/cef_bind.h"
#include "include/base/cef_callback.h"
#include "include/cef_task.h"

// A task that runs `closure` once.
CefRefPtr<CefTask> CefCreateClosureTask(base::OnceClosure closure);

// CefPostTask with a closure.
bool CefPostTask(CefThreadId thread_id, base::OnceClosure closure);

// CefPostDelayedTask with a closure.
bool CefPostDelayedTask(CefThreadId thread_id, base::OnceClosure closure, int64_t delay_ms);

#endif  // CEF_INCLUDE_WRAPPER_CEF_CLOSURE_TASK_H_
