#ifndef CEF_INCLUDE_CEF_SSL_STATUS_H_
#define CEF_INCLUDE_CEF_SSL_STATUS_H_

#include "include/cef_base.h"
#include "include/cef_x509_certificate.h"

// The security of the connection a page came over. Any thread.
class CefSSLStatus : public virtual CefBaseRefCounted {
 public:
  // True for a page loaded over TLS.
  virtual bool IsSecureConnection() = 0;
  // cef_cert_status_t bits of the server's certificate.
  virtual cef_cert_status_t GetCertStatus() = 0;
  // The server's certificate; null without a secure connection.
  virtual CefRefPtr<CefX509Certificate> GetX509Certificate() = 0;
};

#endif  // CEF_INCLUDE_CEF_SSL_STATUS_H_
