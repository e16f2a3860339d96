/*
 * Runs one watcher thread per child, which waits for its end, kills what is left of the group,
 * reaps the child, runs the callback and then wakes the waiters. The exit has two stages:
 * exit_status_ stops further signals, exit_reported_ releases WaitForExit and Terminate.
 */
#include "libcef/devtools/child_process.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "libcef/devtools/devtools_log.h"

namespace cef_engine::devtools {

// watcher_ is the last member, so the thread starts only after the mutex and flags it uses exist.
ChildProcess::ChildProcess(pid_t pid, ExitCallback on_exit)
    : pid_(pid), on_exit_(std::move(on_exit)), watcher_(&ChildProcess::Watch, this) {}

ChildProcess::~ChildProcess() {
  Signal(SIGKILL);
  watcher_.join();
}

void ChildProcess::Signal(int signal) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The lock covers both check and kill, so the watcher cannot reap in between and free the pid;
  // the minus sign addresses the whole group.
  if (!exit_status_)
    kill(-pid_, signal);
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return exited_condition_.wait_for(lock, timeout, [this] { return exit_reported_; });
}

std::optional<ExitStatus> ChildProcess::exit_status() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exit_status_;
}

void ChildProcess::Terminate(std::chrono::milliseconds grace) {
  Signal(SIGTERM);
  if (WaitForExit(grace))
    return;
  Log(LogSeverity::kWarning, "Chromium did not end on SIGTERM; killing it");
  Signal(SIGKILL);
  std::unique_lock<std::mutex> lock(mutex_);
  exited_condition_.wait(lock, [this] { return exit_reported_; });
}

void ChildProcess::Watch() {
  // Wait without reaping, so that the pid stays reserved while Signal() may still use it.
  siginfo_t info = {};
  int result;
  while ((result = waitid(P_PID, pid_, &info, WEXITED | WNOWAIT)) != 0 && errno == EINTR) {
  }
  int wait_status = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (result == 0) {
      kill(-pid_, SIGKILL);  // helpers the browser process left behind
      while (waitpid(pid_, &wait_status, 0) < 0 && errno == EINTR) {
      }
    } else {
      Log(LogSeverity::kError, "Lost track of Chromium (pid " + std::to_string(pid_) +
                                   "): it was reaped elsewhere");
    }
    exit_status_.emplace(wait_status);
  }
  // Called without the lock, so the callback may itself use Signal or exit_status without
  // deadlock.
  if (on_exit_)
    on_exit_(ExitStatus(wait_status));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    exit_reported_ = true;
  }
  exited_condition_.notify_all();
}

}  // namespace cef_engine::devtools
