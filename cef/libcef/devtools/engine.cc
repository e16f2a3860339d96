/*
 * Ties the life of the Chromium process to that of its DevTools pipe. Launch() starts the process
 * and hands its pid and pipe ends to the constructor, which watches the one and reads the other;
 * WaitUntilReady() then checks that it answers. Shutdown() and the reader thread's OnPipeClosed()
 * may both set out to end the process, so they settle it through shutting_down_ under mutex_.
 */
#include "libcef/devtools/engine.h"

#include "libcef/devtools/devtools_log.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_engine::devtools {

namespace {

constexpr std::chrono::milliseconds kBrowserCloseGrace(5000);
constexpr std::chrono::milliseconds kTerminateGrace(2000);
// How long a start-up failure may take to show as an exit once the pipe has closed.
constexpr std::chrono::milliseconds kStartupExitGrace(2000);
// Chromium's exit code when it handed over to another instance running on the same profile.
constexpr int kProfileInUseExitCode = 21;

std::string DescribeStartupExit(const ExitStatus& status) {
  if (status.exited() && status.exit_code() == kProfileInUseExitCode)
    return status.ToString() + ": another Chromium uses the profile folder";
  return status.ToString();
}

}  // namespace

std::unique_ptr<Engine> Engine::Launch(const LaunchOptions& options, ExitCallback on_exit,
                                       std::string* error) {
  const std::optional<LaunchedChromium> launched = LaunchChromium(options, error);
  if (!launched) {
    Log(LogSeverity::kError, *error);
    return nullptr;
  }
  return std::unique_ptr<Engine>(new Engine(
      *launched, options.profile_dir + "/" + kChromiumLogFileName, std::move(on_exit)));
}

Engine::Engine(const LaunchedChromium& launched, std::string log_path, ExitCallback on_exit)
    : log_path_(std::move(log_path)),
      connection_(std::make_unique<Connection>(
          std::make_unique<PipeTransport>(launched.command_fd, launched.message_fd),
          [this] { OnPipeClosed(); })) {
  child_ = std::make_unique<ChildProcess>(
      launched.pid, [on_exit = std::move(on_exit)](const ExitStatus& status) {
        Log(status.success() ? LogSeverity::kInfo : LogSeverity::kError,
            "Chromium exited: " + status.ToString());
        if (on_exit)
          on_exit(status);
      });
  // Comes last because a pipe that closes at once leads to OnPipeClosed() on the reader thread,
  // which reads child_.
  connection_->Start();
}

Engine::~Engine() {
  Shutdown();
}

bool Engine::WaitUntilReady(std::chrono::milliseconds timeout, std::string* error) {
  const auto reply = connection_->SendSync(protocol::browser::GetVersion{}, "", timeout);
  if (reply.ok())
    return true;
  // The pipe may close a little before the exit shows, hence the wait of up to 2 seconds;
  // exit_status() is read only once that wait has succeeded. A timed-out reply skips it, as
  // Chromium may still be running.
  if (reply.error->code == kErrorEngineGone && child_->WaitForExit(kStartupExitGrace)) {
    *error = "Chromium exited during start-up (" + DescribeStartupExit(*child_->exit_status()) +
             "); see " + log_path_;
  } else {
    *error = "Chromium did not answer on the DevTools pipe (" + reply.error->message +
             "); see " + log_path_;
  }
  Log(LogSeverity::kError, *error);
  return false;
}

void Engine::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutting_down_)
      return;
    // From here on OnPipeClosed() starts no terminator_, so the join below cannot miss one.
    shutting_down_ = true;
  }
  if (!child_->exit_status()) {
    // No callback is given: the exit of the process is the answer waited for.
    connection_->Send(protocol::browser::Close{}, "");
    if (!child_->WaitForExit(kBrowserCloseGrace)) {
      Log(LogSeverity::kWarning, "Chromium did not close in time; terminating it");
      child_->Terminate(kTerminateGrace);
    }
  }
  connection_->Close();
  if (terminator_.joinable())
    terminator_.join();
}

void Engine::OnPipeClosed() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (shutting_down_ || child_->exit_status())
    return;
  // Runs on a thread of its own, as waiting here would hold up the reader thread and keep mutex_
  // from Shutdown().
  terminator_ = std::thread([this] {
    if (child_->WaitForExit(kTerminateGrace))
      return;
    Log(LogSeverity::kError, "The DevTools pipe closed but Chromium runs on; ending it");
    child_->Terminate(kTerminateGrace);
  });
}

}  // namespace cef_engine::devtools
