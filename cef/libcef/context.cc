/*
 * Drives the life of the framework: Initialize records the settings, command line and application,
 * lets the application register schemes and change the command line, then starts the threads and
 * the engine. Shutdown undoes this, after which Initialize may run again. Both insist on the main
 * thread; the command line, which any thread may fetch, is guarded by a mutex.
 */
#include "libcef/context.h"

#include "base/log_severity.h"
#include "include/base/cef_logging.h"
#include "libcef/command_line_impl.h"
#include "libcef/threads/threads.h"
#include "libcef/url/scheme_registry.h"
#include "platform/main_thread.h"

namespace cef_internal {
namespace {

// The exit code CefGetExitCode gives after a failed CefInitialize.
constexpr int kInitializeFailedExitCode = 1;

// Holds its own reference to the handler, so the handler outlives a Stop that drops the context's
// reference before the task has run.
class ContextInitializedTask : public CefTask {
 public:
  explicit ContextInitializedTask(CefRefPtr<CefBrowserProcessHandler> handler)
      : handler_(std::move(handler)) {}

  // CefTask methods:
  void Execute() override { handler_->OnContextInitialized(); }

 private:
  const CefRefPtr<CefBrowserProcessHandler> handler_;

  IMPLEMENT_REFCOUNTING(ContextInitializedTask);
};

}  // namespace

Context& Context::Get() {
  static auto* context = new Context();
  return *context;
}

// A command line exists from the start, so GlobalCommandLine never returns null, even before
// Initialize.
Context::Context() : command_line_(new CommandLineImpl()) {}

bool Context::Initialize(const CefMainArgs& args,
                         const CefSettings& settings,
                         CefRefPtr<CefApp> application) {
  if (!platform::IsMainThread())
    return Fail("CefInitialize must be called on the main thread.");
  if (initialized_)
    return Fail("CefInitialize called while CEF runs.");

  settings_ = settings;
  logging::internal::SetLocalMinSeverity(
      logging::internal::MinSeverityForSettings(settings.log_severity));
  CefRefPtr<CefCommandLine> command_line = new CommandLineImpl();
  command_line->InitFromArgv(args.argc, args.argv);
  {
    std::lock_guard<std::mutex> lock(command_line_mutex_);
    command_line_ = command_line;
  }
  application_ = application;
  browser_process_handler_ = application ? application->GetBrowserProcessHandler() : nullptr;
  // Must precede Start: the engine is handed the same command line object that the application may
  // change here.
  RunApplicationCallbacks();
  if (!Start())
    return Fail("The engine failed to start.");

  initialized_ = true;
  exit_code_ = 0;
  if (browser_process_handler_)
    Threads::Get().Post(TID_UI, new ContextInitializedTask(browser_process_handler_), 0);
  return true;
}

void Context::Shutdown() {
  if (!platform::IsMainThread()) {
    LOG(ERROR) << "CefShutdown must be called on the main thread.";
    return;
  }
  if (!initialized_)
    return;
  // The engine is told to stop first, while the threads have not been stopped yet; Stop then
  // destroys it.
  engine_->Stop();
  Stop();
}

CefRefPtr<CefCommandLine> Context::GlobalCommandLine() {
  std::lock_guard<std::mutex> lock(command_line_mutex_);
  return command_line_;
}

bool Context::Fail(const char* reason) {
  LOG(ERROR) << reason;
  exit_code_ = kInitializeFailedExitCode;
  return false;
}

void Context::RunApplicationCallbacks() {
  SchemeRegistry::Get().Reset();
  if (!application_)
    return;
  SchemeRegistrarImpl registrar;
  application_->OnRegisterCustomSchemes(&registrar);
  application_->OnBeforeCommandLineProcessing(CefString(), GlobalCommandLine());
}

bool Context::Start() {
  // The pump is chosen before the threads start, and Stop switches back to the platform loop so
  // that a later run does not inherit it.
  if (settings_.external_message_pump)
    Threads::Get().ui().UseExternalPump(browser_process_handler_);
  Threads::Get().Start();
  engine_ = CreateEngine();
  if (engine_->Start(settings_, GlobalCommandLine()))
    return true;
  Stop();
  return false;
}

void Context::Stop() {
  // The engine goes before the threads, and the application's objects are released only once
  // Threads::Stop has returned.
  engine_.reset();
  Threads::Get().Stop();
  Threads::Get().ui().UsePlatformLoop();
  browser_process_handler_ = nullptr;
  application_ = nullptr;
  initialized_ = false;
  logging::internal::SetLocalMinSeverity(logging::LOGGING_WARNING);
}

}  // namespace cef_internal
