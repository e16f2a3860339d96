/*
 * Forwards thread checks, task runner lookups and task posting to the framework's entry point
 * table.
 */
#include "include/cef_task.h"

#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForCurrentThread() {
  return EntryPoints().task_runner_for_current_thread();
}

CefRefPtr<CefTaskRunner> CefTaskRunner::GetForThread(CefThreadId thread_id) {
  return EntryPoints().task_runner_for_thread(thread_id);
}

bool CefCurrentlyOn(CefThreadId thread_id) {
  return EntryPoints().currently_on(thread_id);
}

// An immediate post is a delayed one with 0 ms, so both post functions go through the same entry.
bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task) {
  return EntryPoints().post_delayed_task(thread_id, task, 0);
}

bool CefPostDelayedTask(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms) {
  return EntryPoints().post_delayed_task(thread_id, task, delay_ms);
}
