#ifndef CEF_LIBCEF_DEVTOOLS_EXIT_STATUS_H_
#define CEF_LIBCEF_DEVTOOLS_EXIT_STATUS_H_

#include <string>

namespace cef_engine::devtools {

// How a child process ended, from its wait status.
class ExitStatus {
 public:
  // |wait_status| as waitpid() reports it.
  explicit ExitStatus(int wait_status);

  // True when the process called exit(); exit_code() is then meaningful.
  bool exited() const;
  int exit_code() const;
  // True when a signal ended the process; signal_number() tells which.
  bool signaled() const;
  int signal_number() const;
  // True for exit status 0.
  bool success() const;
  // "exit status 1", "killed by signal 9 (Killed)".
  std::string ToString() const;

 private:
  int wait_status_;
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_EXIT_STATUS_H_
