#include "libcef/network/certificate_error.h"

#include <map>

#include "include/cef_request_handler.h"
#include "include/cef_ssl_info.h"
#include "libcef/network/base64.h"
#include "libcef/network/once_callback.h"
#include "libcef/network/post_task.h"
#include "libcef/network/x509_certificate_impl.h"
#include "libcef/url/url_parser.h"

namespace cef_internal {
namespace {

class SSLInfoImpl : public CefSSLInfo {
 public:
  SSLInfoImpl(cef_cert_status_t status, CefRefPtr<CefX509Certificate> certificate)
      : status_(status), certificate_(certificate) {}

  // CefSSLInfo methods:
  cef_cert_status_t GetCertStatus() override { return status_; }
  CefRefPtr<CefX509Certificate> GetX509Certificate() override { return certificate_; }

 private:
  const cef_cert_status_t status_;
  const CefRefPtr<CefX509Certificate> certificate_;

  IMPLEMENT_REFCOUNTING(SSLInfoImpl);
};

void Decide(std::shared_ptr<InterceptionContext> context,
            const cef_engine::devtools::Event& event,
            CefRefPtr<CefX509Certificate> certificate) {
  const std::string session_id = event.session_id;
  const int event_id = event.params["eventId"].asInt();
  auto answer = [context, session_id, event_id](const char* action) {
    Json::Value params;
    params["eventId"] = event_id;
    params["action"] = action;
    context->Send("Security.handleCertificateError", params, session_id);
  };
  CefRefPtr<OnceCallback> callback =
      new OnceCallback([answer] { answer("continue"); }, [answer] { answer("cancel"); });
  const std::string url = event.params["requestURL"].asString();
  const cef_errorcode_t error = CertificateErrorCode(event.params["errorType"].asString());
  PostWork(TID_UI, [context, callback, url, error, certificate] {
    CefRefPtr<CefRequestHandler> handler = context->request_handler();
    CefRefPtr<CefSSLInfo> ssl_info = new SSLInfoImpl(CertificateStatusOf(error), certificate);
    if (!handler ||
        !handler->OnCertificateError(context->browser(), error, url, ssl_info, callback.get())) {
      callback->Cancel();
    }
  });
}

}  // namespace

cef_errorcode_t CertificateErrorCode(const std::string& error_type) {
  static const std::map<std::string, cef_errorcode_t> kCodes = {
      {"ERR_CERT_COMMON_NAME_INVALID", ERR_CERT_COMMON_NAME_INVALID},
      {"ERR_CERT_DATE_INVALID", ERR_CERT_DATE_INVALID},
      {"ERR_CERT_AUTHORITY_INVALID", ERR_CERT_AUTHORITY_INVALID},
      {"ERR_CERT_NO_REVOCATION_MECHANISM", ERR_CERT_NO_REVOCATION_MECHANISM},
      {"ERR_CERT_UNABLE_TO_CHECK_REVOCATION", ERR_CERT_UNABLE_TO_CHECK_REVOCATION},
      {"ERR_CERT_REVOKED", ERR_CERT_REVOKED},
      {"ERR_CERT_WEAK_SIGNATURE_ALGORITHM", ERR_CERT_WEAK_SIGNATURE_ALGORITHM},
      {"ERR_CERT_NON_UNIQUE_NAME", ERR_CERT_NON_UNIQUE_NAME},
      {"ERR_CERT_WEAK_KEY", ERR_CERT_WEAK_KEY},
      {"ERR_CERT_NAME_CONSTRAINT_VIOLATION", ERR_CERT_NAME_CONSTRAINT_VIOLATION},
      {"ERR_CERT_VALIDITY_TOO_LONG", ERR_CERT_VALIDITY_TOO_LONG},
  };
  auto found = kCodes.find(error_type);
  return found == kCodes.end() ? ERR_CERT_INVALID : found->second;
}

cef_cert_status_t CertificateStatusOf(cef_errorcode_t error) {
  static const std::map<cef_errorcode_t, cef_cert_status_t> kStatus = {
      {ERR_CERT_COMMON_NAME_INVALID, CERT_STATUS_COMMON_NAME_INVALID},
      {ERR_CERT_DATE_INVALID, CERT_STATUS_DATE_INVALID},
      {ERR_CERT_AUTHORITY_INVALID, CERT_STATUS_AUTHORITY_INVALID},
      {ERR_CERT_NO_REVOCATION_MECHANISM, CERT_STATUS_NO_REVOCATION_MECHANISM},
      {ERR_CERT_UNABLE_TO_CHECK_REVOCATION, CERT_STATUS_UNABLE_TO_CHECK_REVOCATION},
      {ERR_CERT_REVOKED, CERT_STATUS_REVOKED},
      {ERR_CERT_WEAK_SIGNATURE_ALGORITHM, CERT_STATUS_WEAK_SIGNATURE_ALGORITHM},
      {ERR_CERT_NON_UNIQUE_NAME, CERT_STATUS_NON_UNIQUE_NAME},
      {ERR_CERT_WEAK_KEY, CERT_STATUS_WEAK_KEY},
      {ERR_CERT_NAME_CONSTRAINT_VIOLATION, CERT_STATUS_NAME_CONSTRAINT_VIOLATION},
      {ERR_CERT_VALIDITY_TOO_LONG, CERT_STATUS_VALIDITY_TOO_LONG},
  };
  auto found = kStatus.find(error);
  return found == kStatus.end() ? CERT_STATUS_INVALID : found->second;
}

void CertificateError::Start(std::shared_ptr<InterceptionContext> context,
                             const cef_engine::devtools::Event& event) {
  CefURLParts parts;
  ParseURL(event.params["requestURL"].asString(), parts);
  Json::Value params;
  params["origin"] = parts.origin.ToString();
  // The server's certificate comes first in the engine's chain; without it the handler gets none.
  context->Send("Network.getCertificate", params, event.session_id,
                [context, event](const cef_engine::devtools::Reply& reply) {
                  CefRefPtr<CefX509Certificate> certificate;
                  if (reply.ok() && !reply.result["tableNames"].empty()) {
                    if (auto der = DecodeBase64(reply.result["tableNames"][0].asString()))
                      certificate = X509CertificateImpl::FromDer(*der);
                  }
                  Decide(context, event, certificate);
                });
}

}  // namespace cef_internal
