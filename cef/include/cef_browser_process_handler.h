#ifndef CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_

#include <cstdint>

#include "include/cef_base.h"
#include "include/cef_client.h"
#include "include/cef_command_line.h"
#include "include/cef_preference.h"

// Callbacks of the browser process, from CefApp::GetBrowserProcessHandler (asked once, in
// CefInitialize).
class CefBrowserProcessHandler : public virtual CefBaseRefCounted {
 public:
  // Main thread, when a preference store of `type` is made.
  virtual void OnRegisterCustomPreferences(cef_preferences_type_t type,
                                           CefRawPtr<CefPreferenceRegistrar> registrar) {}
  // Main thread, once, after CefInitialize: the framework is ready for browsers.
  virtual void OnContextInitialized() {}
  // Before a child process starts, with its command line to change.
  virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) {}
  // Main thread, when another start of the application hands over its command line; true when
  // handled.
  virtual bool OnAlreadyRunningAppRelaunch(CefRefPtr<CefCommandLine> command_line,
                                           const CefString& current_directory) {
    return false;
  }
  // With CefSettings.external_message_pump only, on the thread that posted UI work: the
  // application must call CefDoMessageLoopWork on the main thread in `delay_ms` milliseconds
  // (at once for 0 or less).
  virtual void OnScheduleMessagePumpWork(int64_t delay_ms) {}
  // The client of browsers made without one; null by default.
  virtual CefRefPtr<CefClient> GetDefaultClient() { return nullptr; }
};

#endif  // CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
