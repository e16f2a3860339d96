#ifndef CEF_LIBCEF_CONTEXT_H_
#define CEF_LIBCEF_CONTEXT_H_

#include <memory>
#include <mutex>

#include "include/cef_app.h"
#include "include/cef_command_line.h"
#include "libcef/engine.h"

namespace cef_internal {

// The framework's process-wide state between CefInitialize and CefShutdown.
class Context {
 public:
  // The process-wide instance; never destroyed.
  static Context& Get();

  // CefInitialize.
  bool Initialize(const CefMainArgs& args,
                  const CefSettings& settings,
                  CefRefPtr<CefApp> application);
  // CefShutdown.
  void Shutdown();
  // CefGetExitCode.
  int exit_code() const { return exit_code_; }
  // CefCommandLine::GetGlobalCommandLine. Any thread.
  CefRefPtr<CefCommandLine> GlobalCommandLine();

 private:
  Context();
  bool Fail(const char* reason);
  // Lets the application register its schemes and change the command line.
  void RunApplicationCallbacks();
  // Starts the threads and the engine; false (with everything stopped again) on failure.
  bool Start();
  // Drops the engine, stops the threads, releases the application and brings the log back to
  // its minimum before CefInitialize.
  void Stop();

  bool initialized_ = false;
  int exit_code_ = 0;
  CefSettings settings_;
  CefRefPtr<CefApp> application_;
  CefRefPtr<CefBrowserProcessHandler> browser_process_handler_;
  std::unique_ptr<Engine> engine_;

  std::mutex command_line_mutex_;
  CefRefPtr<CefCommandLine> command_line_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_CONTEXT_H_
