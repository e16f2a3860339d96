/*
 * Starts a tool as root by passing it to pkexec in a child task, unless an installed executor
 * takes over the whole call.
 */
#include "platform/authorization.h"

namespace platform {

namespace {

Authorization::Executor& InstalledExecutor() {
  static Authorization::Executor* executor = new Authorization::Executor();
  return *executor;
}

}  // namespace

void Authorization::SetExecutorForTesting(Executor executor) {
  InstalledExecutor() = std::move(executor);
}

std::unique_ptr<Task> Authorization::ExecuteWithPrivileges(
    const std::string& tool, const std::vector<std::string>& arguments, std::string* error) {
  // An executor's null result comes back without `error` being written.
  if (InstalledExecutor())
    return InstalledExecutor()(tool, arguments);
  // pkexec expects the program first, then its arguments: "/bin/ls" with {"-l"} becomes
  // {"/bin/ls", "-l"}.
  std::vector<std::string> pkexec_arguments = {tool};
  pkexec_arguments.insert(pkexec_arguments.end(), arguments.begin(), arguments.end());
  auto task = std::make_unique<Task>();
  task->SetExecutablePath(kPkexecPath);
  task->SetArguments(pkexec_arguments);
  task->SetStandardOutputPipe();
  if (!task->Launch(error))
    return nullptr;
  return task;
}

}  // namespace platform
