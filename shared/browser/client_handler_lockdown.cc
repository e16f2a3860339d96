// The lock-down callbacks of the client handler: addresses, popups, new windows, downloads,
// drags, focus, media, authentication, certificates and protocols.

#include "browser/main_context.h"
#include "browser/root_window_manager.h"
#include "common/client_switches.h"
#include "include/base/cef_logging.h"
#include "include/cef_command_line.h"
#include "shared/browser/client_handler.h"
#include "shared/vek_configuration.h"

namespace client {

namespace {

const char kBadUrlErrorCode[] = "client_bad_url";

CefRefPtr<CefCommandLine> GlobalCommandLine() {
  return CefCommandLine::GetGlobalCommandLine();
}

}  // namespace

void ClientHandler::OnAddressChange(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    const CefString& url) {
  if (!frame->IsMain())
    return;
  VekConfiguration* config = VekConfiguration::get();
  const std::string address = url.ToString();
  // The built-in error page must stay up when the allowed list does not name it.
  if (config->isUrlValid(address) || (!error_page_url_.empty() && address == error_page_url_)) {
    NotifyAddress(url);
    return;
  }
  LOG(ERROR) << "On Address change, Invalid URL causing redirect: " << maskSecret(address);
  const std::string error_url = config->GetErrorURL(kBadUrlErrorCode);
  // A refused error URL would come straight back here.
  if (config->isUrlValid(error_url))
    frame->LoadURL(error_url);
}

bool ClientHandler::OnBeforePopup(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  const CefString& target_url,
                                  const CefString& target_frame_name,
                                  cef_window_open_disposition_t target_disposition,
                                  bool user_gesture,
                                  const CefPopupFeatures& popup_features,
                                  CefWindowInfo& window_info,
                                  CefRefPtr<CefClient>& client,
                                  CefBrowserSettings& settings,
                                  CefRefPtr<CefDictionaryValue>& extra_info,
                                  bool* no_javascript_access) {
  if (target_disposition != CEF_WOD_NEW_PICTURE_IN_PICTURE)
    return true;
  client = nullptr;
  return false;
}

void ClientHandler::OnBeforeDevToolsPopup(CefRefPtr<CefBrowser> browser,
                                          CefWindowInfo& window_info,
                                          CefRefPtr<CefClient>& client,
                                          CefBrowserSettings& settings,
                                          CefRefPtr<CefDictionaryValue>& extra_info,
                                          bool* use_default_window) {}

bool ClientHandler::OnOpenURLFromTab(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefFrame> frame,
                                     const CefString& target_url,
                                     cef_window_open_disposition_t target_disposition,
                                     bool user_gesture) {
  if (target_disposition != CEF_WOD_NEW_FOREGROUND_TAB &&
      target_disposition != CEF_WOD_NEW_BACKGROUND_TAB) {
    return false;
  }
  auto config = std::make_unique<RootWindowConfig>();
  config->with_controls = with_controls_;
  config->with_osr = is_osr_;
  config->url = target_url.ToString();
  MainContext::Get()->GetRootWindowManager()->CreateRootWindow(std::move(config));
  return true;
}

bool ClientHandler::CanDownload(CefRefPtr<CefBrowser> browser,
                                const CefString& url,
                                const CefString& request_method) {
  if (!with_controls_)
    LOG(INFO) << "Blocking download";
  return with_controls_;
}

void ClientHandler::OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefDownloadItem> download_item,
                                     const CefString& suggested_name,
                                     CefRefPtr<CefBeforeDownloadCallback> callback) {
  LOG(WARNING) << "Download blocked: " << suggested_name.ToString();
  callback->Continue(CefString(), false);
}

void ClientHandler::OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefDownloadItem> download_item,
                                      CefRefPtr<CefDownloadItemCallback> callback) {
  LOG(WARNING) << "Download cancelled: " << download_item->GetFullPath().ToString();
  callback->Cancel();
}

bool ClientHandler::OnDragEnter(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefDragData> drag_data,
                                cef_drag_operations_mask_t mask) {
  return (mask & DRAG_OPERATION_LINK) != 0 && !drag_data->IsFragment();
}

bool ClientHandler::OnSetFocus(CefRefPtr<CefBrowser> browser, cef_focus_source_t source) {
  return initial_navigation_ && GlobalCommandLine()->HasSwitch(switches::kNoActivate);
}

bool ClientHandler::OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> browser,
                                                   CefRefPtr<CefFrame> frame,
                                                   const CefString& requesting_origin,
                                                   uint32_t requested_permissions,
                                                   CefRefPtr<CefMediaAccessCallback> callback) {
  callback->Continue(media_handling_disabled_ ? uint32_t{CEF_MEDIA_PERMISSION_NONE}
                                              : requested_permissions);
  return true;
}

bool ClientHandler::GetAuthCredentials(CefRefPtr<CefBrowser> browser,
                                       const CefString& origin_url,
                                       bool is_proxy,
                                       const CefString& host,
                                       int port,
                                       const CefString& realm,
                                       const CefString& scheme,
                                       CefRefPtr<CefAuthCallback> callback) {
  return false;
}

bool ClientHandler::OnCertificateError(CefRefPtr<CefBrowser> browser,
                                       cef_errorcode_t cert_error,
                                       const CefString& request_url,
                                       CefRefPtr<CefSSLInfo> ssl_info,
                                       CefRefPtr<CefCallback> callback) {
  LOG(INFO) << "OnCertificateError";
  return false;
}

bool ClientHandler::OnSelectClientCertificate(
    CefRefPtr<CefBrowser> browser,
    bool is_proxy,
    const CefString& host,
    int port,
    const X509CertificateList& certificates,
    CefRefPtr<CefSelectClientCertificateCallback> callback) {
  CefRefPtr<CefCommandLine> command_line = GlobalCommandLine();
  if (!command_line->HasSwitch(switches::kSslClientCertificate))
    return false;
  const CefString wanted = command_line->GetSwitchValue(switches::kSslClientCertificate);
  CefRefPtr<CefX509Certificate> chosen;
  if (!wanted.empty()) {
    for (const CefRefPtr<CefX509Certificate>& certificate : certificates) {
      CefRefPtr<CefX509CertPrincipal> subject = certificate->GetSubject();
      if (subject && subject->GetDisplayName() == wanted) {
        chosen = certificate;
        break;
      }
    }
  }
  // A name that matches none is answered with no certificate, so the request never waits.
  callback->Select(chosen);
  return true;
}

void ClientHandler::OnProtocolExecution(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefFrame> frame,
                                        CefRefPtr<CefRequest> request,
                                        bool& allow_os_execution) {
  allow_os_execution = false;
}

}  // namespace client
