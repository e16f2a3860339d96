/*
 * Tells the process kinds apart by their command line and registers the custom schemes; the
 * framework's hook forwards to a static method that derived classes can call too.
 */
#include "common/client_app.h"

#include "common/scheme_test.h"

namespace client {

namespace {

const char kProcessType[] = "type";
const char kRendererProcess[] = "renderer";

}  // namespace

ClientApp::ProcessType ClientApp::GetProcessType(CefRefPtr<CefCommandLine> command_line) {
  if (!command_line->HasSwitch(kProcessType))
    return BrowserProcess;
  // "--type=renderer" gives RendererProcess, while another value, such as "--type=utility", gives
  // OtherProcess.
  if (command_line->GetSwitchValue(kProcessType) == kRendererProcess)
    return RendererProcess;
  return OtherProcess;
}

void ClientApp::RegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) {
  scheme_test::RegisterCustomSchemes(registrar);
}

void ClientApp::OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar> registrar) {
  RegisterCustomSchemes(registrar);
}

}  // namespace client
