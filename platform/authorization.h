#ifndef PLATFORM_AUTHORIZATION_H_
#define PLATFORM_AUTHORIZATION_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/task.h"

namespace platform {

// The path of polkit's pkexec, which runs a program as root once polkit allows it.
inline constexpr char kPkexecPath[] = "/usr/bin/pkexec";

// Runs a program with administrator rights after polkit has allowed it (the Security
// framework's privileged execution): pkexec asks polkit, which lets root through and asks
// anyone else through the desktop's authentication agent. Callable on any thread.
class Authorization {
 public:
  // Called by ExecuteWithPrivileges in place of pkexec, with the same tool and arguments;
  // returns the started task (its output piped) or null. For tests, so that no prompt waits
  // for a person.
  using Executor = std::function<std::unique_ptr<Task>(const std::string& tool,
                                                       const std::vector<std::string>& arguments)>;

  // Installs `executor` for every later ExecuteWithPrivileges; an empty one restores pkexec.
  // Not while another thread is in ExecuteWithPrivileges.
  static void SetExecutorForTesting(Executor executor);

  // Starts `tool` (an absolute path) with `arguments` through pkexec, with the task's
  // standard output piped and its standard input reading nothing. Null, with the reason in
  // `error`, when pkexec cannot be started. A refused authorisation runs nothing: pkexec then
  // writes nothing on the pipe and ends with status 126 or 127.
  static std::unique_ptr<Task> ExecuteWithPrivileges(const std::string& tool,
                                                     const std::vector<std::string>& arguments,
                                                     std::string* error);
};

}  // namespace platform

#endif  // PLATFORM_AUTHORIZATION_H_
