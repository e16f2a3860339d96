#ifndef CEF_INCLUDE_CEF_SSL_STATUS_H_
#define CEF_INCLUDE_CEF_SSL_STATUS_H_

#include "include/cef_base.h"
#include "include/cef_x509_certificate.h"

// The security of the connection a page came over, as it was when its entry was read. Any
// thread.
class CefSSLStatus : public virtual CefBaseRefCounted {
 public:
  // True for a page loaded over TLS, whether or not its certificate was trusted.
  virtual bool IsSecureConnection() = 0;
  // cef_cert_status_t bits of the server's certificate.
  virtual cef_cert_status_t GetCertStatus() = 0;
  // The TLS version of the connection.
  virtual cef_ssl_version_t GetSSLVersion() = 0;
  // cef_ssl_content_status_t bits: whether the page showed or ran content that came over an
  // insecure connection.
  virtual cef_ssl_content_status_t GetContentStatus() = 0;
  // The server's certificate with the chain it sent; null without a secure connection.
  virtual CefRefPtr<CefX509Certificate> GetX509Certificate() = 0;
};

#endif  // CEF_INCLUDE_CEF_SSL_STATUS_H_
