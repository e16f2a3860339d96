#include "browser/root_window.h"

#include "browser/main_context.h"
#include "common/client_switches.h"
#include "common/main_message_loop.h"
#include "include/base/cef_bind.h"

namespace client {

RootWindowConfig::RootWindowConfig(CefRefPtr<CefCommandLine> command_line)
    : command_line(command_line ? command_line : MainContext::Get()->GetCommandLine()),
      with_controls(!this->command_line->HasSwitch(switches::kHideControls)),
      url(MainContext::Get()->GetMainURL(this->command_line)) {}

void DeleteOnMainThread::Destruct(const RootWindow* window) {
  MainMessageLoop* main_message_loop = MainMessageLoop::Get();
  if (main_message_loop->RunsTasksOnCurrentThread()) {
    delete window;
    return;
  }
  main_message_loop->PostClosure(base::BindOnce(&DeleteOnMainThread::Destruct, window));
}

}  // namespace client
