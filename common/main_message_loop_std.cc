/*
 * Forwards the loop's operations to CEF, treating its UI thread as the main thread.
 */
#include "common/main_message_loop_std.h"

#include "include/cef_app.h"

namespace client {

int MainMessageLoopStd::Run() {
  // Blocks until Quit() ends CEF's loop.
  CefRunMessageLoop();
  return 0;
}

void MainMessageLoopStd::Quit() {
  CefQuitMessageLoop();
}

void MainMessageLoopStd::PostTask(CefRefPtr<CefTask> task) {
  CefPostTask(TID_UI, task);
}

bool MainMessageLoopStd::RunsTasksOnCurrentThread() const {
  return CefCurrentlyOn(TID_UI);
}

}  // namespace client
