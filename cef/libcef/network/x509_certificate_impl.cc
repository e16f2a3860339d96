/*
 * Turns DER bytes into an object holding the names of a certificate's subject and issuer. FromDer
 * parses with OpenSSL, PrincipalOf copies three name fields into strings through Entry, and the
 * parsed certificate is then freed, so the result keeps no OpenSSL pointers.
 */
#include "libcef/network/x509_certificate_impl.h"

#include <openssl/x509.h>

#include <memory>

namespace cef_internal {
namespace {

// Returns the first entry of the given kind as UTF-8; a missing entry and a failed conversion both
// give an empty string.
std::string Entry(X509_NAME* name, int nid) {
  const int index = X509_NAME_get_index_by_NID(name, nid, -1);
  if (index < 0)
    return "";
  unsigned char* utf8 = nullptr;
  const int length =
      ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
  if (length < 0)
    return "";
  std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(length));
  // ASN1_STRING_to_UTF8 allocates the buffer, so it is freed once the text is copied.
  OPENSSL_free(utf8);
  return text;
}

CefRefPtr<CefX509CertPrincipal> PrincipalOf(X509_NAME* name) {
  return new X509CertPrincipalImpl(Entry(name, NID_commonName), Entry(name, NID_organizationName),
                                   Entry(name, NID_organizationalUnitName));
}

}  // namespace

X509CertPrincipalImpl::X509CertPrincipalImpl(std::string common_name,
                                             std::string organization,
                                             std::string organizational_unit)
    : common_name_(std::move(common_name)),
      organization_(std::move(organization)),
      organizational_unit_(std::move(organizational_unit)) {}

// Falls back from common name to organization to unit: with no common name and organization
// "Example", it returns "Example". With all three missing the result is empty.
CefString X509CertPrincipalImpl::GetDisplayName() {
  if (!common_name_.empty())
    return common_name_;
  return organization_.empty() ? organizational_unit_ : organization_;
}

CefString X509CertPrincipalImpl::GetCommonName() {
  return common_name_;
}

CefRefPtr<X509CertificateImpl> X509CertificateImpl::FromDer(const std::string& der) {
  // d2i_X509 advances the pointer it is given, hence a local one.
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  std::unique_ptr<X509, decltype(&X509_free)> certificate(
      d2i_X509(nullptr, &bytes, static_cast<long>(der.size())), &X509_free);
  if (!certificate)
    return nullptr;
  // Both names belong to the certificate and must not be freed separately; their text is copied
  // before the unique_ptr releases it.
  return new X509CertificateImpl(PrincipalOf(X509_get_subject_name(certificate.get())),
                                 PrincipalOf(X509_get_issuer_name(certificate.get())));
}

X509CertificateImpl::X509CertificateImpl(CefRefPtr<CefX509CertPrincipal> subject,
                                         CefRefPtr<CefX509CertPrincipal> issuer)
    : subject_(subject), issuer_(issuer) {}

CefRefPtr<CefX509CertPrincipal> X509CertificateImpl::GetSubject() {
  return subject_;
}

CefRefPtr<CefX509CertPrincipal> X509CertificateImpl::GetIssuer() {
  return issuer_;
}

}  // namespace cef_internal
