// Load errors, renderer crashes and the offline emulation of the client handler.

#include "common/string_util.h"
#include "include/base/cef_logging.h"
#include "shared/browser/client_handler.h"
#include "shared/browser/error_page.h"
#include "shared/browser/test_runner.h"
#include "shared/vek_configuration.h"
#include "shared/vek_tessary.h"

namespace client {

namespace {

const char kSpotifyScheme[] = "spotify:";
const char kCrashURL[] = "chrome://crash";

// Shows the built-in error page in `frame`; returns the page's address.
std::string LoadErrorPage(CefRefPtr<CefFrame> frame,
                          const std::string& url,
                          const std::string& error_text) {
  const std::string page_url =
      test_runner::GetDataURI(error_page::Fill(error_text, maskSecret(url)), "text/html");
  frame->LoadURL(page_url);
  return page_url;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A failed contact with the loader falls back, once, to the start address the test engine
// stored. True when it did.
bool FellBackToStartupURL(CefRefPtr<CefFrame> frame, const std::string& failed_url) {
  VekConfiguration* config = VekConfiguration::get();
  const std::string startup_url = config->GetConfig("startupUrl");
  if (failed_url != config->GetLoaderURL() || config->GetConfig("baseUrl").empty() ||
      startup_url.empty() || failed_url == startup_url) {
    return false;
  }
  LOG(ERROR) << "ZUK Loader contact FAILED. Using Cached StartupURL: "
             << maskSecret(startup_url);
  frame->LoadURL(startup_url);
  return true;
}

}  // namespace

void ClientHandler::OnLoadError(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                cef_errorcode_t error_code,
                                const CefString& error_text,
                                const CefString& failed_url) {
  if (error_code == ERR_ABORTED)
    return;
  if (error_code == ERR_UNKNOWN_URL_SCHEME &&
      StartsWith(frame->GetURL().ToString(), kSpotifyScheme)) {
    return;
  }
  const std::string url = failed_url.ToString();
  if (FellBackToStartupURL(frame, url))
    return;
  error_page_url_ = LoadErrorPage(frame, url,
                                  VekHelpers::GetErrorString(error_code) + " (" +
                                      std::to_string(static_cast<int>(error_code)) + ")");
}

void ClientHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                              cef_termination_status_t status,
                                              int error_code,
                                              const CefString& error_string) {
  BaseClientHandler::OnRenderProcessTerminated(browser, status, error_code, error_string);
  if (startup_url_.empty() || startup_url_ == kCrashURL)
    return;
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (!frame)
    return;
  const std::string url = frame->GetURL().ToString();
  if (url.empty())
    return;
  if (StartsWith(AsciiStrToLower(url), AsciiStrToLower(startup_url_))) {
    error_page_url_ = LoadErrorPage(
        frame, url, VekHelpers::GetErrorString(status) + " (" + error_string.ToString() + ")");
  } else {
    frame->LoadURL(startup_url_);
  }
}

void ClientHandler::OnDocumentAvailableInMainFrame(CefRefPtr<CefBrowser> browser) {
  if (offline_)
    SetOfflineState(browser, true);
}

void ClientHandler::SetOfflineState(CefRefPtr<CefBrowser> browser, bool offline) {
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetBool("offline", offline);
  params->SetDouble("latency", 0.0);
  params->SetDouble("downloadThroughput", 0.0);
  params->SetDouble("uploadThroughput", 0.0);
  browser->GetHost()->ExecuteDevToolsMethod(0, "Network.emulateNetworkConditions", params);
}

}  // namespace client
