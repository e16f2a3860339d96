#ifndef CEF_LIBCEF_DEVTOOLS_CHILD_PROCESS_H_
#define CEF_LIBCEF_DEVTOOLS_CHILD_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "libcef/devtools/exit_status.h"

namespace cef_engine::devtools {

// A started child that leads its own process group. A thread of its own waits for the child
// and reaps it, so the pid is never signalled after it could have been reused.
class ChildProcess {
 public:
  using ExitCallback = std::function<void(const ExitStatus& status)>;

  // Watches |pid| from now on; |on_exit| runs once on the watching thread after the child
  // ended and was reaped (what is left of its process group is killed first).
  ChildProcess(pid_t pid, ExitCallback on_exit);
  // Kills the child if it still runs, and reaps it.
  ~ChildProcess();

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Sends |signal| to the child's process group; does nothing once the child has ended.
  void Signal(int signal);
  // True once the child has ended and the exit callback has returned, within |timeout|.
  // Any thread but the exit callback's.
  bool WaitForExit(std::chrono::milliseconds timeout);
  // The exit status once the child has ended and was reaped.
  std::optional<ExitStatus> exit_status() const;
  // Asks the child to end: SIGTERM, then SIGKILL when it is still there after |grace|.
  // Returns once it has been reaped. Any thread but the exit callback's.
  void Terminate(std::chrono::milliseconds grace);

 private:
  void Watch();

  const pid_t pid_;
  ExitCallback on_exit_;
  mutable std::mutex mutex_;
  std::condition_variable exited_condition_;
  std::optional<ExitStatus> exit_status_;  // set once reaped
  bool exit_reported_ = false;             // set once the exit callback has returned
  std::thread watcher_;
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_CHILD_PROCESS_H_
