#ifndef CEF_INCLUDE_CEF_X509_CERTIFICATE_H_
#define CEF_INCLUDE_CEF_X509_CERTIFICATE_H_

#include <vector>

#include "include/cef_base.h"

// The subject or issuer of a certificate. Any thread.
class CefX509CertPrincipal : public virtual CefBaseRefCounted {
 public:
  // A name for showing: the common name, else the organization, else the organizational unit.
  virtual CefString GetDisplayName() = 0;
  // The common name (CN).
  virtual CefString GetCommonName() = 0;
};

// One X.509 certificate. Any thread.
class CefX509Certificate : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefX509CertPrincipal> GetSubject() = 0;
  virtual CefRefPtr<CefX509CertPrincipal> GetIssuer() = 0;
};

#endif  // CEF_INCLUDE_CEF_X509_CERTIFICATE_H_
