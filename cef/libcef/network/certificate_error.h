#ifndef CEF_LIBCEF_NETWORK_CERTIFICATE_ERROR_H_
#define CEF_LIBCEF_NETWORK_CERTIFICATE_ERROR_H_

#include <memory>
#include <string>

#include "include/internal/cef_types.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// The error code of the engine's certificate error name ("ERR_CERT_AUTHORITY_INVALID" ...);
// ERR_CERT_INVALID for names it does not know.
cef_errorcode_t CertificateErrorCode(const std::string& error_type);
// The certificate status bit of a certificate error code.
cef_cert_status_t CertificateStatusOf(cef_errorcode_t error);

// A refused certificate of a page: CefRequestHandler::OnCertificateError on
// the UI thread decides; false, no handler or a cancelled callback cancels the request, so the
// page never shows.
class CertificateError {
 public:
  // Reader thread.
  static void Start(std::shared_ptr<InterceptionContext> context,
                    const cef_engine::protocol::security::CertificateErrorEvent& event,
                    const std::string& session_id);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_CERTIFICATE_ERROR_H_
