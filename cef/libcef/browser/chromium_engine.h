#ifndef CEF_LIBCEF_BROWSER_CHROMIUM_ENGINE_H_
#define CEF_LIBCEF_BROWSER_CHROMIUM_ENGINE_H_

#include <memory>
#include <string>
#include <vector>

#include "include/cef_command_line.h"
#include "libcef/browser/request_context_impl.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/exit_status.h"
#include "libcef/engine.h"

namespace cef_engine::devtools {
class Engine;
}

namespace cef_internal {

class RequestGate;
class TargetRouter;

// The engine of this framework: a headless Chromium driven over the DevTools pipe. Started
// by CefInitialize, stopped by CefShutdown; in between, Current() is it. Main thread unless a
// method says otherwise.
class ChromiumEngine : public Engine {
 public:
  ChromiumEngine();
  ~ChromiumEngine() override;

  // The running engine; null before Start and after Stop. Any thread.
  static ChromiumEngine* Current();

  // Any thread, valid while the engine runs.
  cef_engine::devtools::Connection* connection();
  TargetRouter& router() { return *router_; }
  // The hold on every request, which hands each to the interception of its page.
  RequestGate& request_gate() { return *request_gate_; }
  // The application's renderer script (CefSettings.renderer_script_path); empty for none.
  const std::string& renderer_script() const { return renderer_script_; }
  // The context of browsers made without one.
  CefRefPtr<RequestContextImpl> global_context() { return global_context_; }
  // True once Chromium has ended without being asked to. Any thread.
  bool gone() const;


  // Engine methods:
  bool Start(const CefSettings& settings, CefRefPtr<CefCommandLine> command_line) override;
  void Stop() override;

 private:
  // Has the engine hold every document until it is checked, attach every new page paused and
  // report target changes.
  bool ListenForTargets(std::string* error);
  // A browser context of the engine that keeps everything in memory, for the global context:
  // no history, session, cache or metrics of the pages reach the profile folder.
  bool CreatePageStorage(std::string* browser_context_id, std::string* error);

  std::unique_ptr<cef_engine::devtools::Engine> engine_;
  std::unique_ptr<TargetRouter> router_;
  std::unique_ptr<RequestGate> request_gate_;
  CefRefPtr<RequestContextImpl> global_context_;
  std::string renderer_script_;
  // The profile folder the engine made itself (no root cache path given); removed at Stop.
  std::string owned_profile_dir_;
};

// The Chromium switches of `command_line` that the engine is started with: each as "--name"
// or "--name=value"; the debugging-port switches are left out (the engine speaks over its pipe
// only).
std::vector<std::string> EngineSwitches(CefRefPtr<CefCommandLine> command_line);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_CHROMIUM_ENGINE_H_
