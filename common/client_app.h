#ifndef COMMON_CLIENT_APP_H_
#define COMMON_CLIENT_APP_H_

#include "include/cef_app.h"

namespace client {

// The base of the CEF application objects: registers the custom schemes in every process.
class ClientApp : public CefApp {
 public:
  enum ProcessType {
    BrowserProcess,
    RendererProcess,
    OtherProcess,
  };

  ClientApp() = default;
  ClientApp(const ClientApp&) = delete;
  ClientApp& operator=(const ClientApp&) = delete;

  // The browser process has no "type" switch; "renderer" names the renderer process.
  static ProcessType GetProcessType(CefRefPtr<CefCommandLine> command_line);

 protected:
  static void RegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar);

 private:
  // CefApp methods:
  void OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) override;
};

}  // namespace client

#endif  // COMMON_CLIENT_APP_H_
