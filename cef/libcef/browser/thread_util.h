#ifndef CEF_LIBCEF_BROWSER_THREAD_UTIL_H_
#define CEF_LIBCEF_BROWSER_THREAD_UTIL_H_

#include <functional>

#include "include/internal/cef_types.h"
#include "libcef/devtools/thread_checks.h"
#include "platform/main_thread.h"

// Checks of the framework's own threads (see devtools/thread_checks.h).
// The UI thread is the process's main thread.
#define REQUIRE_UI_THREAD() CEF_CHECK_THREAD(::platform::IsMainThread(), "the UI thread")
#define REQUIRE_IO_THREAD() CEF_CHECK_THREAD(::cef_internal::OnIoThread(), "the IO thread")

namespace cef_internal {

// Runs `work` on `thread_id` after the tasks posted there before; false (work dropped) when
// the thread takes no tasks. Any thread.
bool PostWork(CefThreadId thread_id, std::function<void()> work);

// True on the UI (main) / IO thread.
bool OnUiThread();
bool OnIoThread();

// Runs `work` at once on the UI thread, else posts it there.
void RunOnUiThread(std::function<void()> work);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_THREAD_UTIL_H_
