#ifndef CEF_LIBCEF_NETWORK_POST_TASK_H_
#define CEF_LIBCEF_NETWORK_POST_TASK_H_

#include <functional>

#include "include/cef_task.h"

namespace cef_internal {

// Runs `work` on the framework thread `thread_id`. False (and `work` dropped) when that thread
// takes no tasks. Any thread.
bool PostWork(CefThreadId thread_id, std::function<void()> work);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_POST_TASK_H_
