#ifndef CEF_INCLUDE_CEF_SSL_INFO_H_
#define CEF_INCLUDE_CEF_SSL_INFO_H_

#include "include/cef_base.h"
#include "include/cef_x509_certificate.h"

// The certificate facts of a request whose certificate was refused. Any thread.
class CefSSLInfo : public virtual CefBaseRefCounted {
 public:
  // cef_cert_status_t bits.
  virtual cef_cert_status_t GetCertStatus() = 0;
  // The server's certificate; null when the engine does not tell it.
  virtual CefRefPtr<CefX509Certificate> GetX509Certificate() = 0;
};

#endif  // CEF_INCLUDE_CEF_SSL_INFO_H_
