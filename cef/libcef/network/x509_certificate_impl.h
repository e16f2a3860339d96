#ifndef CEF_LIBCEF_NETWORK_X509_CERTIFICATE_IMPL_H_
#define CEF_LIBCEF_NETWORK_X509_CERTIFICATE_IMPL_H_

#include <string>

#include "include/cef_x509_certificate.h"

namespace cef_internal {

// A certificate's subject or issuer, as read from the certificate.
class X509CertPrincipalImpl : public CefX509CertPrincipal {
 public:
  X509CertPrincipalImpl(std::string common_name,
                        std::string organization,
                        std::string organizational_unit);

  // CefX509CertPrincipal methods:
  CefString GetDisplayName() override;
  CefString GetCommonName() override;

 private:
  const std::string common_name_;
  const std::string organization_;
  const std::string organizational_unit_;

  IMPLEMENT_REFCOUNTING(X509CertPrincipalImpl);
};

// A certificate read from its DER bytes.
class X509CertificateImpl : public CefX509Certificate {
 public:
  // Null when `der` is no certificate.
  static CefRefPtr<X509CertificateImpl> FromDer(const std::string& der);

  // CefX509Certificate methods:
  CefRefPtr<CefX509CertPrincipal> GetSubject() override;
  CefRefPtr<CefX509CertPrincipal> GetIssuer() override;

 private:
  X509CertificateImpl(CefRefPtr<CefX509CertPrincipal> subject,
                      CefRefPtr<CefX509CertPrincipal> issuer);

  const CefRefPtr<CefX509CertPrincipal> subject_;
  const CefRefPtr<CefX509CertPrincipal> issuer_;

  IMPLEMENT_REFCOUNTING(X509CertificateImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_X509_CERTIFICATE_IMPL_H_
