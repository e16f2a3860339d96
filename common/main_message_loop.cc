/*
 * Keeps the process-wide pointer to the current loop, set by the constructor and cleared by the
 * destructor, and wraps closures as tasks for the derived class's PostTask.
 */
#include "common/main_message_loop.h"

#include "include/base/cef_logging.h"
#include "include/wrapper/cef_closure_task.h"

namespace client {

namespace {

MainMessageLoop* g_main_message_loop = nullptr;

}  // namespace

MainMessageLoop* MainMessageLoop::Get() {
  return g_main_message_loop;
}

MainMessageLoop::MainMessageLoop() {
  // Checked in debug builds only.
  DCHECK(!g_main_message_loop);
  g_main_message_loop = this;
}

MainMessageLoop::~MainMessageLoop() {
  g_main_message_loop = nullptr;
}

void MainMessageLoop::PostClosure(base::OnceClosure closure) {
  PostTask(CefCreateClosureTask(std::move(closure)));
}

}  // namespace client
