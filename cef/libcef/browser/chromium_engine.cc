/*
 * Launches Chromium, prepares its browser session and takes it down again. Start gathers the
 * options, passes them through LockDownEngine, launches, waits for the first answer and runs
 * ListenForTargets and CreatePageStorage; only then does it publish the engine in g_current. Stop
 * undoes this, and Start also uses it to clear up a start that failed halfway. The exit callback
 * given to Launch shares the atomics below with both, which is how it tells an unexpected end from
 * one that was asked for.
 */
#include "libcef/browser/chromium_engine.h"

#include <csignal>

#include <atomic>
#include <fstream>
#include <sstream>

#include "include/base/cef_logging.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/engine_lockdown.h"
#include "libcef/browser/request_context_impl.h"
#include "libcef/browser/target_router.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/devtools_log.h"
#include "libcef/devtools/engine.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/file_util.h"
#include "libcef/network/request_gate.h"

namespace cef_internal {

namespace devtools = cef_engine::devtools;

namespace {

// How long CefInitialize waits for Chromium's first answer.
constexpr std::chrono::seconds kStartTimeout(30);
// How long the set-up calls of the browser session may take.
constexpr std::chrono::seconds kSetUpTimeout(10);

// Set as the last step of a successful Start, so a non-null value means that the set-up is
// complete.
std::atomic<ChromiumEngine*> g_current{nullptr};
// Current() stays non-null after Chromium ends on its own, so code that needs a live process tests
// this too, as ExtensionImpl::Load does.
std::atomic<bool> g_gone{false};
// Stays true after Stop until the next Start lowers it.
std::atomic<bool> g_stopping{false};
// Counts the starts, so that the end of an engine is never taken for that of a later one.
std::atomic<int> g_generation{0};

// True while the engine of `generation` runs.
bool IsRunning(int generation) {
  // The generation matters after a restart: a late notice from engine 1 finds g_generation at 2
  // and is dropped, although an engine is running.
  return g_current.load() && !g_stopping && g_generation == generation;
}

// Switches the engine is never started with: it speaks over its pipe only.
bool IsLeftOut(const std::string& name) {
  return name == "remote-debugging-port" || name == "remote-debugging-address" ||
         name == "remote-debugging-pipe";
}

void LogToFramework(devtools::LogSeverity severity, const std::string& message) {
  switch (severity) {
    case devtools::LogSeverity::kInfo:
      LOG(INFO) << message;
      break;
    case devtools::LogSeverity::kWarning:
      LOG(WARNING) << message;
      break;
    case devtools::LogSeverity::kError:
      LOG(ERROR) << message;
      break;
  }
}

// The text of the application's renderer script; empty when there is none or it cannot be
// read.
std::string ReadRendererScript(const std::string& path) {
  if (path.empty())
    return "";
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  // Tests the file, not the text: an empty script leaves the file stream good and gives an empty
  // string without a warning.
  if (!file) {
    LOG(WARNING) << "The renderer script cannot be read: " << path;
    return "";
  }
  return text.str();
}

// Shared workers belong to no page: attached by the browser session, paused like pages.
cef_engine::protocol::target::TargetFilter AttachFilter() {
  return {{.type = "page"}, {.type = "shared_worker"}};
}

// Sends a set-up command of the browser session and waits for its reply; false with `error`
// set when it failed.
template <class Command>
bool SendSetUp(devtools::Connection* connection, const Command& command, std::string* error) {
  const auto reply = connection->SendSync(command, "", kSetUpTimeout);
  if (!reply.ok())
    *error = std::string(Command::kMethod) + " failed: " + reply.error->message;
  return reply.ok();
}

// Sorts an exit for OnEngineGone: SIGKILL gives TS_PROCESS_WAS_KILLED, another signal such as
// SIGSEGV gives TS_PROCESS_CRASHED, and a plain exit gives TS_ABNORMAL_TERMINATION even with code
// 0.
cef_termination_status_t StatusOfExit(const devtools::ExitStatus& status) {
  if (status.signaled())
    return status.signal_number() == SIGKILL ? TS_PROCESS_WAS_KILLED : TS_PROCESS_CRASHED;
  return TS_ABNORMAL_TERMINATION;
}

}  // namespace

std::vector<std::string> EngineSwitches(CefRefPtr<CefCommandLine> command_line) {
  CefCommandLine::SwitchMap switches;
  command_line->GetSwitches(switches);
  std::vector<std::string> result;
  for (const auto& [name, value] : switches) {
    const std::string text = name.ToString();
    if (IsLeftOut(text))
      continue;
    // A switch "lang" with value "de" becomes "--lang=de"; one without a value, such as
    // "mute-audio", becomes "--mute-audio".
    result.push_back("--" + text + (value.empty() ? "" : "=" + value.ToString()));
  }
  return result;
}

ChromiumEngine::ChromiumEngine() = default;

ChromiumEngine::~ChromiumEngine() {
  Stop();
}

ChromiumEngine* ChromiumEngine::Current() {
  return g_current.load();
}

// Dereferences engine_, so it needs a successful Launch before it and no Stop since.
// ListenForTargets already relies on it before Current() answers.
devtools::Connection* ChromiumEngine::connection() {
  return engine_->connection();
}

bool ChromiumEngine::gone() const {
  return g_gone.load();
}

bool ChromiumEngine::Start(const CefSettings& settings, CefRefPtr<CefCommandLine> command_line) {
  devtools::SetLogSink(LogToFramework);
  g_gone = false;
  // An earlier Stop left this true, and IsRunning would then ignore the end of the new engine.
  g_stopping = false;
  devtools::LaunchOptions options;
  options.executable = settings.browser_subprocess_path.ToString();
  options.profile_dir = settings.root_cache_path.ToString();
  if (options.profile_dir.empty()) {
    CefString folder;
    if (CreateNewTempDirectory("cef_engine", folder))
      options.profile_dir = owned_profile_dir_ = folder.ToString();
  }
  options.extra_switches = EngineSwitches(command_line);
  renderer_script_ = ReadRendererScript(settings.renderer_script_path.ToString());

  std::string error;
  // Needs profile_dir and extra_switches filled in: it writes into the folder and merges the
  // feature list. "--disable-features=Foo" from the command line ends up as
  // "--disable-features=Foo,BackgroundFetch,WebPayments,FedCm".
  if (!LockDownEngine(&options, &error)) {
    LOG(ERROR) << "Chromium is not started: " << error;
    if (!owned_profile_dir_.empty())
      DeletePath(owned_profile_dir_);
    return false;
  }
  const int generation = ++g_generation;
  engine_ = devtools::Engine::Launch(
      options, [generation](const devtools::ExitStatus& status) {
        // Until Start has published the engine this is false, so an exit during start-up is left
        // to the waiting calls below to report.
        if (!IsRunning(generation))
          return;
        g_gone = true;
        PostWork(TID_UI, [status, generation] {
          // Asked again because Stop, or a whole restart, may have happened while the task was
          // queued.
          if (!IsRunning(generation))
            return;
          LOG(ERROR) << "Chromium ended on its own (" << status.ToString() << ")";
          for (const CefRefPtr<BrowserHostImpl>& browser : BrowserRegistry::Get().All())
            browser->OnEngineGone(StatusOfExit(status), status.exited() ? status.exit_code()
                                                                        : status.signal_number(),
                                  status.ToString());
        });
      },
      &error);
  std::string page_storage;
  // The chain ends at the first failure, so the later steps never run on an engine that is not
  // ready and `error` keeps the reason.
  if (!engine_ || !engine_->WaitUntilReady(kStartTimeout, &error) || !ListenForTargets(&error) ||
      !CreatePageStorage(&page_storage, &error)) {
    LOG(ERROR) << "Chromium could not be started: " << error;
    Stop();
    // Stop returns early when Launch gave no engine, which leaves the folder to be removed here;
    // otherwise Stop has already removed it and emptied the path.
    if (!owned_profile_dir_.empty())
      DeletePath(owned_profile_dir_);
    return false;
  }
  global_context_ =
      RequestContextImpl::CreateGlobal(settings.cache_path.ToString(), page_storage);
  g_current = this;
  return true;
}

void ChromiumEngine::Stop() {
  if (!engine_)
    return;
  // Comes before Shutdown, so that the exit it causes is not reported to the browsers as a crash.
  g_stopping = true;
  const std::vector<CefRefPtr<BrowserHostImpl>> browsers = BrowserRegistry::Get().All();
  if (!browsers.empty())
    LOG(WARNING) << browsers.size() << " browser(s) still open at shutdown";
  // Works on the copy that All() returned, while Current() and the connection are still available
  // to the browsers.
  for (const CefRefPtr<BrowserHostImpl>& browser : browsers)
    browser->ShutDown();
  g_current = nullptr;
  // The router and the gate were built on the engine's connection, so they go before the engine
  // that owns it.
  router_.reset();
  request_gate_.reset();
  global_context_ = nullptr;
  engine_->Shutdown();
  engine_.reset();
  // Waits until the engine is down, since Chromium uses this folder while it runs.
  if (!owned_profile_dir_.empty())
    DeletePath(owned_profile_dir_);
  owned_profile_dir_.clear();
  devtools::SetLogSink(nullptr);
}

bool ChromiumEngine::ListenForTargets(std::string* error) {
  namespace target = cef_engine::protocol::target;
  // Both objects exist before the first command goes out, so they are there for whatever the
  // commands set off. Auto-attach comes last, once request handling and target discovery have been
  // accepted.
  router_ = std::make_unique<TargetRouter>(connection());
  request_gate_ = std::make_unique<RequestGate>(connection());
  return SendSetUp(connection(), RequestGate::EnableCommand(), error) &&
         SendSetUp(connection(), RequestGate::DiscoverCommand(), error) &&
         SendSetUp(connection(),
                   target::SetAutoAttach{.auto_attach = true,
                                         .wait_for_debugger_on_start = true,
                                         .flatten = true,
                                         .filter = AttachFilter()},
                   error);
}

bool ChromiumEngine::CreatePageStorage(std::string* browser_context_id, std::string* error) {
  namespace target = cef_engine::protocol::target;
  const auto reply = connection()->SendSync(
      target::CreateBrowserContext{.dispose_on_detach = false}, "", kSetUpTimeout);
  if (!reply.ok()) {
    *error = std::string(target::CreateBrowserContext::kMethod) +
             " failed: " + reply.error->message;
    return false;
  }
  *browser_context_id = reply.result.browser_context_id;
  return true;
}

}  // namespace cef_internal
