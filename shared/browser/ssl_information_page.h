#ifndef SHARED_BROWSER_SSL_INFORMATION_PAGE_H_
#define SHARED_BROWSER_SSL_INFORMATION_PAGE_H_

#include <string>

#include "include/cef_navigation_entry.h"
#include "include/cef_ssl_status.h"

namespace client {

// The HTML page that describes `status`, the connection of the history entry `entry`: the
// server, the TLS version, the content status and, with a certificate, the certificate and
// its chain. Values are not escaped. Any thread.
std::string SSLInformationPage(CefRefPtr<CefNavigationEntry> entry,
                               CefRefPtr<CefSSLStatus> status);

}  // namespace client

#endif  // SHARED_BROWSER_SSL_INFORMATION_PAGE_H_
