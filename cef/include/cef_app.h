#ifndef CEF_INCLUDE_CEF_APP_H_
#define CEF_INCLUDE_CEF_APP_H_

#include "include/cef_base.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/cef_render_process_handler.h"
#include "include/cef_scheme.h"

// The application's process-wide callbacks, given to CefInitialize.
class CefApp : public virtual CefBaseRefCounted {
 public:
  // Main thread, in CefInitialize, before the command line is used. `process_type` is empty in
  // the browser process. Switches added here reach the engine.
  virtual void OnBeforeCommandLineProcessing(const CefString& process_type,
                                             CefRefPtr<CefCommandLine> command_line) {}
  // Main thread, in CefInitialize: registers the application's custom schemes.
  virtual void OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) {}
  // The browser process's handler; null by default.
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  // The render process's handler; null by default.
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// Main thread. Starts the framework: keeps `settings` (log_severity takes effect at once),
// makes the global command line from `args`, calls `application`'s OnRegisterCustomSchemes and
// OnBeforeCommandLineProcessing, starts the IO and file threads and the engine, and posts
// OnContextInitialized to the UI thread. `application` may be null; `windows_sandbox_info` is
// unused. False, with CefGetExitCode non-zero, when called elsewhere than on the main thread,
// while the framework runs, or when the engine cannot start. CefInitialize may run again after
// CefShutdown.
bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* windows_sandbox_info);

// Main thread. Stops the engine, then the framework's threads after they have run the tasks
// that are due; delayed tasks not yet due are dropped. The log's minimum severity is WARNING
// again. Does nothing when the framework does not run.
void CefShutdown();

// The process exit code that the last failed CefInitialize left; 0 when none failed.
int CefGetExitCode();

// Main thread. Runs the main loop (UI tasks, timers, window events) until CefQuitMessageLoop.
void CefRunMessageLoop();

// Makes CefRunMessageLoop return. Any thread.
void CefQuitMessageLoop();

// Main thread. With CefSettings.external_message_pump: runs the UI tasks that are due (tasks
// posted while it runs wait for the next call). Without it: handles what the main loop has
// pending, without waiting.
void CefDoMessageLoopWork();

#endif  // CEF_INCLUDE_CEF_APP_H_
