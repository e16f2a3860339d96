/*
 * Asks the client whether a page may go on despite a certificate error and sends the decision to
 * the engine. Start turns the engine's error name into an error code and that code into a status
 * bit, then calls the handler on the UI thread with both. The answer goes back through a callback
 * whose two closures continue or cancel the same event id on the same session. The two lookup
 * functions rely on tables that have to be kept in step.
 */
#include "libcef/network/certificate_error.h"

#include <map>

#include "include/cef_request_handler.h"
#include "include/cef_ssl_info.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/once_callback.h"

namespace cef_internal {
namespace {

// Carries nothing but the status bit, fixed at construction, so it can outlive the call it was
// made for.
class SSLInfoImpl : public CefSSLInfo {
 public:
  explicit SSLInfoImpl(cef_cert_status_t status) : status_(status) {}

  // CefSSLInfo methods:
  cef_cert_status_t GetCertStatus() override { return status_; }
  // The engine tells no certificate while the request waits for the answer.
  CefRefPtr<CefX509Certificate> GetX509Certificate() override { return nullptr; }

 private:
  const cef_cert_status_t status_;

  IMPLEMENT_REFCOUNTING(SSLInfoImpl);
};

}  // namespace

void CertificateError::Start(std::shared_ptr<InterceptionContext> context,
                             const cef_engine::protocol::security::CertificateErrorEvent& event,
                             const std::string& session_id) {
  const int event_id = event.event_id;
  using Action = cef_engine::protocol::security::CertificateErrorAction;
  // Captures by value, because the client may answer long after Start has returned and `event` is
  // gone. The event id ties the answer to this one error.
  auto answer = [context, session_id, event_id](Action action) {
    context->Send(cef_engine::protocol::security::HandleCertificateError{.event_id = event_id,
                                                                         .action = action},
                  session_id);
  };
  // The first closure is the client's consent, the second its refusal; swapping them would let
  // refused certificates through.
  CefRefPtr<OnceCallback> callback = new OnceCallback([answer] { answer(Action::kContinue); },
                                                      [answer] { answer(Action::kCancel); });
  const std::string url = event.request_url;
  const cef_errorcode_t error = CertificateErrorCode(event.error_type);
  PostWork(TID_UI, [context, callback, url, error] {
    CefRefPtr<CefRequestHandler> handler = context->request_handler();
    // The status is derived from the code, not from the engine's name: "ERR_CERT_DATE_INVALID"
    // becomes ERR_CERT_DATE_INVALID and then CERT_STATUS_DATE_INVALID.
    CefRefPtr<CefSSLInfo> ssl_info = new SSLInfoImpl(CertificateStatusOf(error));
    // Without a handler the second test is skipped and the request is cancelled, so an error
    // nobody decides on is refused.
    if (!handler ||
        !handler->OnCertificateError(context->browser(), error, url, ssl_info, callback.get())) {
      callback->Cancel();
    }
  });
}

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
  // A lookup by find leaves the table unchanged, which matters because it is const and shared by
  // all callers. An unknown name still counts as a certificate error and reaches the handler as
  // ERR_CERT_INVALID.
  auto found = kCodes.find(error_type);
  return found == kCodes.end() ? ERR_CERT_INVALID : found->second;
}

// Has one entry for each code in CertificateErrorCode's table. A code added there but not here
// would be reported to the client with the general CERT_STATUS_INVALID, as ERR_CERT_INVALID itself
// is.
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

}  // namespace cef_internal
