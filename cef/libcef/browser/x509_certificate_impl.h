#ifndef CEF_LIBCEF_BROWSER_X509_CERTIFICATE_IMPL_H_
#define CEF_LIBCEF_BROWSER_X509_CERTIFICATE_IMPL_H_

#include <string>
#include <vector>

#include "include/cef_x509_certificate.h"

namespace cef_internal {

// A certificate with the chain that came with it, read from DER with OpenSSL. Any thread.
class X509CertificateImpl : public CefX509Certificate {
 public:
  // The certificate of `der_chain`'s first entry, issued by the next; null when the first
  // entry is no certificate. Entries after the first that are no certificate are dropped.
  static CefRefPtr<X509CertificateImpl> Create(const std::vector<std::string>& der_chain);

  X509CertificateImpl(const X509CertificateImpl&) = delete;
  X509CertificateImpl& operator=(const X509CertificateImpl&) = delete;

  // CefX509Certificate methods:
  CefRefPtr<CefX509CertPrincipal> GetSubject() override { return subject_; }
  CefRefPtr<CefX509CertPrincipal> GetIssuer() override { return issuer_; }
  CefRefPtr<CefBinaryValue> GetSerialNumber() override;
  CefBaseTime GetValidStart() override { return valid_start_; }
  CefBaseTime GetValidExpiry() override { return valid_expiry_; }
  CefRefPtr<CefBinaryValue> GetDEREncoded() override;
  CefRefPtr<CefBinaryValue> GetPEMEncoded() override;
  size_t GetIssuerChainSize() override { return der_.size() - 1; }
  void GetDEREncodedIssuerChain(IssuerChainBinaryList& chain) override;
  void GetPEMEncodedIssuerChain(IssuerChainBinaryList& chain) override;

 private:
  X509CertificateImpl() = default;
  ~X509CertificateImpl() override = default;

  CefRefPtr<CefX509CertPrincipal> subject_;
  CefRefPtr<CefX509CertPrincipal> issuer_;
  std::string serial_;
  CefBaseTime valid_start_;
  CefBaseTime valid_expiry_;
  // This certificate first, then its issuers.
  std::vector<std::string> der_;
  std::vector<std::string> pem_;

  IMPLEMENT_REFCOUNTING(X509CertificateImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_X509_CERTIFICATE_IMPL_H_
