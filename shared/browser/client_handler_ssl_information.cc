// The client handler's SSL information page: the connection and certificate of the page a
// browser shows, in a new window.

#include "browser/main_context.h"
#include "browser/root_window_manager.h"
#include "shared/browser/client_handler.h"
#include "shared/browser/ssl_information_page.h"
#include "shared/browser/test_runner.h"

namespace client {

bool ClientHandler::HasSSLInformation(CefRefPtr<CefBrowser> browser) {
  CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
  CefRefPtr<CefSSLStatus> status = entry ? entry->GetSSLStatus() : nullptr;
  return status && status->IsSecureConnection();
}

void ClientHandler::ShowSSLInformation(CefRefPtr<CefBrowser> browser) {
  CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
  CefRefPtr<CefSSLStatus> status = entry ? entry->GetSSLStatus() : nullptr;
  if (!status)
    return;
  auto config = std::make_unique<RootWindowConfig>();
  config->with_controls = false;
  config->with_osr = is_osr_;
  config->url = test_runner::GetDataURI(SSLInformationPage(entry, status), "text/html");
  MainContext::Get()->GetRootWindowManager()->CreateRootWindow(std::move(config));
}

}  // namespace client
