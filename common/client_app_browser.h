#ifndef COMMON_CLIENT_APP_BROWSER_H_
#define COMMON_CLIENT_APP_BROWSER_H_

#include <set>
#include <string>
#include <vector>

#include "common/client_app.h"
#include "include/cef_browser_process_handler.h"

namespace client {

// The browser process's CEF application object: adds the browser's Chromium switches and
// hands CEF's message-pump requests to the external pump. Main thread, except
// OnScheduleMessagePumpWork.
class ClientAppBrowser : public ClientApp, public CefBrowserProcessHandler {
 public:
  // Hooks into the browser process's callbacks; every default does nothing.
  class Delegate : public virtual CefBaseRefCounted {
   public:
    virtual void OnBeforeCommandLineProcessing(CefRefPtr<ClientAppBrowser> app,
                                               CefRefPtr<CefCommandLine> command_line) {}
    virtual void OnRegisterCustomPreferences(CefRefPtr<ClientAppBrowser> app,
                                             cef_preferences_type_t type,
                                             CefRawPtr<CefPreferenceRegistrar> registrar) {}
    virtual void OnContextInitialized(CefRefPtr<ClientAppBrowser> app) {}
    // True when the delegate handled the relaunch.
    virtual bool OnAlreadyRunningAppRelaunch(CefRefPtr<ClientAppBrowser> app,
                                             CefRefPtr<CefCommandLine> command_line,
                                             const CefString& current_directory) {
      return false;
    }
    virtual CefRefPtr<CefClient> GetDefaultClient(CefRefPtr<ClientAppBrowser> app) {
      return nullptr;
    }
  };

  using DelegateSet = std::set<CefRefPtr<Delegate>>;

  ClientAppBrowser();

  // Sets the external message pump when `command_line` asks for it, unless the settings ask
  // for a multi-threaded message loop; the cookieable schemes are those
  // RegisterCookieableSchemes names, comma-separated.
  static void PopulateSettings(CefRefPtr<CefCommandLine> command_line, CefSettings& settings);

 private:
  // The schemes besides http and https that may carry cookies: none.
  static void RegisterCookieableSchemes(std::vector<std::string>& cookieable_schemes);
  static void CreateDelegates(DelegateSet& delegates);

  // CefApp methods:
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }

  // CefBrowserProcessHandler methods:
  void OnRegisterCustomPreferences(cef_preferences_type_t type,
                                   CefRawPtr<CefPreferenceRegistrar> registrar) override;
  void OnContextInitialized() override;
  bool OnAlreadyRunningAppRelaunch(CefRefPtr<CefCommandLine> command_line,
                                   const CefString& current_directory) override;
  void OnScheduleMessagePumpWork(int64_t delay_ms) override;
  CefRefPtr<CefClient> GetDefaultClient() override;

  // Filled once, by the constructor.
  DelegateSet delegates_;

  IMPLEMENT_REFCOUNTING(ClientAppBrowser);
};

}  // namespace client

#endif  // COMMON_CLIENT_APP_BROWSER_H_
