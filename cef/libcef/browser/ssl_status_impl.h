#ifndef CEF_LIBCEF_BROWSER_SSL_STATUS_IMPL_H_
#define CEF_LIBCEF_BROWSER_SSL_STATUS_IMPL_H_

#include "include/cef_ssl_status.h"

namespace cef_engine::protocol::security {
struct VisibleSecurityState;
}

namespace cef_internal {

// The security of the page a browser shows, as the engine's visible security state says: the
// TLS version, the certificate's error and signature bits, the insecure content it showed or
// ran, and the certificate with the chain the server sent. Any thread.
CefRefPtr<CefSSLStatus> SSLStatusOf(
    const cef_engine::protocol::security::VisibleSecurityState& state);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_SSL_STATUS_IMPL_H_
