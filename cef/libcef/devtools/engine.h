#ifndef CEF_LIBCEF_DEVTOOLS_ENGINE_H_
#define CEF_LIBCEF_DEVTOOLS_ENGINE_H_

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "libcef/devtools/child_process.h"
#include "libcef/devtools/chromium_launcher.h"
#include "libcef/devtools/connection.h"

namespace cef_engine::devtools {

// A running Chromium and the protocol connection to it. When Chromium ends, every pending
// call fails at once and the exit callback reports how it ended; when only the pipe closes,
// Chromium is ended too.
class Engine {
 public:
  using ExitCallback = ChildProcess::ExitCallback;

  // Starts Chromium and connects to it. |on_exit| runs once, on a thread of the engine,
  // after Chromium has ended for any reason (Shutdown() included); it must not destroy the
  // engine. nullptr with |error| set when Chromium cannot be started.
  static std::unique_ptr<Engine> Launch(const LaunchOptions& options, ExitCallback on_exit,
                                        std::string* error);
  // Shutdown()s. Not from the exit callback or a connection callback.
  ~Engine();

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The protocol connection; valid as long as the engine.
  Connection* connection() { return connection_.get(); }
  pid_t pid() const { return child_->pid(); }
  // Chromium's output file.
  const std::string& log_path() const { return log_path_; }

  // Waits at most |timeout| for the first answer (Browser.getVersion). False with |error|
  // set (the exit status, or no answer, and where the log is) when Chromium does not come
  // up. Blocks: not for the UI thread once it runs its loop.
  bool WaitUntilReady(std::chrono::milliseconds timeout, std::string* error);

  // Ends Chromium: Browser.close, a short wait, then SIGTERM and SIGKILL; reaps it, lets the
  // exit callback run and closes the connection. Any thread but the engine's own; a second call returns at once.
  void Shutdown();

 private:
  Engine(const LaunchedChromium& launched, std::string log_path, ExitCallback on_exit);

  // Reader thread: the pipe closed.
  void OnPipeClosed();

  const std::string log_path_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<ChildProcess> child_;
  std::mutex mutex_;
  bool shutting_down_ = false;
  std::thread terminator_;  // ends a Chromium whose pipe closed on its own
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_ENGINE_H_
