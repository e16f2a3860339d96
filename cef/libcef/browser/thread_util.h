#ifndef CEF_LIBCEF_BROWSER_THREAD_UTIL_H_
#define CEF_LIBCEF_BROWSER_THREAD_UTIL_H_

#include <functional>

#include "include/internal/cef_types.h"

namespace cef_internal {

// Runs `work` on `thread_id` after the tasks posted there before; false (work dropped) when
// the thread takes no tasks. Any thread.
bool PostWork(CefThreadId thread_id, std::function<void()> work);

// True on the UI (main) thread.
bool OnUiThread();

// Runs `work` at once on the UI thread, else posts it there.
void RunOnUiThread(std::function<void()> work);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_THREAD_UTIL_H_
