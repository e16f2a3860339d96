#ifndef CEF_INCLUDE_CEF_X509_CERTIFICATE_H_
#define CEF_INCLUDE_CEF_X509_CERTIFICATE_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_values.h"
#include "include/internal/cef_time.h"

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
  typedef std::vector<CefRefPtr<CefBinaryValue>> IssuerChainBinaryList;

  virtual CefRefPtr<CefX509CertPrincipal> GetSubject() = 0;
  virtual CefRefPtr<CefX509CertPrincipal> GetIssuer() = 0;
  // The serial number's bytes, most significant first (DER without its sign byte).
  virtual CefRefPtr<CefBinaryValue> GetSerialNumber() = 0;
  // The start and the end of the validity.
  virtual CefBaseTime GetValidStart() = 0;
  virtual CefBaseTime GetValidExpiry() = 0;
  // The certificate in DER and in PEM (the PEM text's bytes).
  virtual CefRefPtr<CefBinaryValue> GetDEREncoded() = 0;
  virtual CefRefPtr<CefBinaryValue> GetPEMEncoded() = 0;
  // The certificates that issued this one, nearest first, not counting this one.
  virtual size_t GetIssuerChainSize() = 0;
  virtual void GetDEREncodedIssuerChain(IssuerChainBinaryList& chain) = 0;
  virtual void GetPEMEncodedIssuerChain(IssuerChainBinaryList& chain) = 0;
};

#endif  // CEF_INCLUDE_CEF_X509_CERTIFICATE_H_
