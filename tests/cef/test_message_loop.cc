/*
 * Pumps the CEF message loop with a time limit, and ties CefInitialize and CefShutdown to an
 * object's life.
 */
#include "cef/test_message_loop.h"

#include "include/wrapper/cef_closure_task.h"

namespace {

// Tells the time-out of an earlier run from the current one.
int g_run_generation = 0;

char g_program[] = "cef_test";
char* g_argv[] = {g_program, nullptr};

}  // namespace

void RunMessageLoop(int64_t timeout_ms) {
  const int generation = ++g_run_generation;
  // The delayed task outlives a run that quits early: left over from run 1, it finds generation 2
  // during the next run and leaves that loop alone.
  CefPostDelayedTask(TID_UI, base::BindOnce([](int run) {
                       if (run == g_run_generation)
                         CefQuitMessageLoop();
                     }, generation),
                     timeout_ms);
  CefRunMessageLoop();
}

ScopedCefRuntime::ScopedCefRuntime(const CefSettings& settings, CefRefPtr<CefApp> application)
    : initialized_(CefInitialize(CefMainArgs(1, g_argv), settings, application, nullptr)) {}

ScopedCefRuntime::~ScopedCefRuntime() {
  if (initialized_)
    CefShutdown();
}
