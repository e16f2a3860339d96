/*
 * Forwards process start, the message loop and shutdown to the framework's entry point table,
 * fetched through EntryPoints() at each call; no state is kept here.
 */
#include "include/cef_app.h"

#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

// windows_sandbox_info stops here: the table's initialize has no parameter for it.
bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* windows_sandbox_info) {
  return EntryPoints().initialize(args, settings, application);
}

void CefShutdown() {
  EntryPoints().shutdown();
}

int CefGetExitCode() {
  return EntryPoints().get_exit_code();
}

void CefRunMessageLoop() {
  EntryPoints().run_message_loop();
}

void CefQuitMessageLoop() {
  EntryPoints().quit_message_loop();
}

void CefDoMessageLoopWork() {
  EntryPoints().do_message_loop_work();
}
