/*
 * Adapts settings and switches for the browser process and passes the application's events on to a
 * set of delegates. The constructor fills the set, so the delegates are in place before any event
 * arrives. Notifications go to every delegate, while the relaunch and default-client questions
 * stop at the first one that answers. Requests for message pump work go to the external pump
 * instead.
 */
#include "common/client_app_browser.h"

#include "common/client_app_delegates.h"
#include "common/client_switches.h"
#include "common/main_message_loop_external_pump.h"

namespace client {

ClientAppBrowser::ClientAppBrowser() {
  CreateDelegates(delegates_);
}

void ClientAppBrowser::PopulateSettings(CefRefPtr<CefCommandLine> command_line,
                                        CefSettings& settings) {
  // The external pump is asked for only when the multi-threaded message loop is off; with that
  // loop on, the switch has no effect.
  if (!settings.multi_threaded_message_loop &&
      command_line->HasSwitch(switches::kExternalMessagePump)) {
    settings.external_message_pump = true;
  }
  std::vector<std::string> cookieable_schemes;
  RegisterCookieableSchemes(cookieable_schemes);
  std::string schemes;
  // Joins with commas and no leading one: "a" and "b" give "a,b".
  for (const std::string& scheme : cookieable_schemes)
    schemes += (schemes.empty() ? "" : ",") + scheme;
  settings.cookieable_schemes_list = schemes;
}

// static
void ClientAppBrowser::RegisterCookieableSchemes(std::vector<std::string>& cookieable_schemes) {
}

void ClientAppBrowser::CreateDelegates(DelegateSet& delegates) {
  custom_delegates::CreateBrowserDelegates(delegates);
}

void ClientAppBrowser::OnBeforeCommandLineProcessing(const CefString& process_type,
                                                     CefRefPtr<CefCommandLine> command_line) {
  // The process type is empty for the browser process; the command lines of other processes stay
  // as they are.
  if (!process_type.empty())
    return;
  // Off-screen rendering goes without the GPU unless shared textures or the GPU are asked for by
  // switch.
  if (command_line->HasSwitch(switches::kOffScreenRenderingEnabled) &&
      !command_line->HasSwitch(switches::kSharedTextureEnabled) &&
      !command_line->HasSwitch(switches::kEnableGPU)) {
    command_line->AppendSwitch("disable-gpu");
    command_line->AppendSwitch("disable-gpu-compositing");
  }
  // A value given on the command line wins over this default.
  if (command_line->HasSwitch(switches::kUseViews) && !command_line->HasSwitch("top-chrome-md"))
    command_line->AppendSwitchWithValue("top-chrome-md", "non-material");
  command_line->AppendSwitch("use-mock-keychain");
  // Delegates come last, so they see the switches added above and can add their own.
  for (const CefRefPtr<Delegate>& delegate : delegates_)
    delegate->OnBeforeCommandLineProcessing(this, command_line);
}

void ClientAppBrowser::OnRegisterCustomPreferences(cef_preferences_type_t type,
                                                   CefRawPtr<CefPreferenceRegistrar> registrar) {
  for (const CefRefPtr<Delegate>& delegate : delegates_)
    delegate->OnRegisterCustomPreferences(this, type, registrar);
}

void ClientAppBrowser::OnContextInitialized() {
  for (const CefRefPtr<Delegate>& delegate : delegates_)
    delegate->OnContextInitialized(this);
}

bool ClientAppBrowser::OnAlreadyRunningAppRelaunch(CefRefPtr<CefCommandLine> command_line,
                                                   const CefString& current_directory) {
  for (const CefRefPtr<Delegate>& delegate : delegates_) {
    // True means a delegate handled the relaunch, so later ones are not asked.
    if (delegate->OnAlreadyRunningAppRelaunch(this, command_line, current_directory))
      return true;
  }
  return false;
}

void ClientAppBrowser::OnScheduleMessagePumpWork(int64_t delay_ms) {
  // Without an external pump there is nothing to schedule, and the request is dropped.
  if (MainMessageLoopExternalPump* pump = MainMessageLoopExternalPump::Get())
    pump->OnScheduleMessagePumpWork(delay_ms);
}

CefRefPtr<CefClient> ClientAppBrowser::GetDefaultClient() {
  for (const CefRefPtr<Delegate>& delegate : delegates_) {
    // The set's order decides when several delegates offer a client; null means that none did.
    if (CefRefPtr<CefClient> client = delegate->GetDefaultClient(this))
      return client;
  }
  return nullptr;
}

}  // namespace client
