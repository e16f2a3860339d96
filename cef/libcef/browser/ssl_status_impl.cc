/*
 * Turns the engine's report on a page's connection into the status object the client reads.
 * SSLStatusOf is the entry: without a certificate state it yields an insecure status with no
 * certificate, otherwise it decodes the certificate chain and has one helper each work out the
 * certificate bits, the protocol version and the content bits. The results go into an object that
 * never changes after construction, so it needs no lock and later changes to the page do not show
 * in it.
 */
#include "libcef/browser/ssl_status_impl.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "libcef/browser/x509_certificate_impl.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/base64.h"
#include "libcef/network/certificate_error.h"

namespace cef_internal {

namespace {

namespace security = cef_engine::protocol::security;

class SSLStatusImpl : public CefSSLStatus {
 public:
  SSLStatusImpl(bool secure, cef_cert_status_t cert_status, cef_ssl_version_t version,
                cef_ssl_content_status_t content_status,
                CefRefPtr<CefX509Certificate> certificate)
      : secure_(secure),
        cert_status_(cert_status),
        version_(version),
        content_status_(content_status),
        certificate_(certificate) {}

  // CefSSLStatus methods:
  bool IsSecureConnection() override { return secure_; }
  // A set of bits, not one value: several conditions can hold at once, and CERT_STATUS_NONE means
  // that none was found.
  cef_cert_status_t GetCertStatus() override { return cert_status_; }
  cef_ssl_version_t GetSSLVersion() override { return version_; }
  cef_ssl_content_status_t GetContentStatus() override { return content_status_; }
  CefRefPtr<CefX509Certificate> GetX509Certificate() override { return certificate_; }

 private:
  const bool secure_;
  const cef_cert_status_t cert_status_;
  const cef_ssl_version_t version_;
  const cef_ssl_content_status_t content_status_;
  // Null when the page came without a certificate state.
  const CefRefPtr<CefX509Certificate> certificate_;

  IMPLEMENT_REFCOUNTING(SSLStatusImpl);
};

// The engine names versions "TLS 1.3", "TLS 1.2", "QUIC" and so on.
cef_ssl_version_t VersionOf(const std::string& protocol) {
  // Both spellings of the first TLS version, "TLS 1.0" and "TLS 1", lead to the same value. The
  // match is exact, so a name with other case or spacing counts as unknown.
  static const std::map<std::string, cef_ssl_version_t> kVersions = {
      {"SSL 2.0", SSL_CONNECTION_VERSION_SSL2}, {"SSL 3.0", SSL_CONNECTION_VERSION_SSL3},
      {"TLS 1.0", SSL_CONNECTION_VERSION_TLS1}, {"TLS 1", SSL_CONNECTION_VERSION_TLS1},
      {"TLS 1.1", SSL_CONNECTION_VERSION_TLS1_1}, {"TLS 1.2", SSL_CONNECTION_VERSION_TLS1_2},
      {"TLS 1.3", SSL_CONNECTION_VERSION_TLS1_3}, {"QUIC", SSL_CONNECTION_VERSION_QUIC},
  };
  const auto found = kVersions.find(protocol);
  return found == kVersions.end() ? SSL_CONNECTION_VERSION_UNKNOWN : found->second;
}

// Collects the bits in an int, because or-ing values of a plain enum gives an int, and casts back
// once at the end. The network error and the two signature flags are independent, so one
// certificate can carry all of them.
cef_cert_status_t CertStatusOf(const security::CertificateSecurityState& state) {
  int status = CERT_STATUS_NONE;
  if (state.certificate_network_error && !state.certificate_network_error->empty()) {
    std::string name = *state.certificate_network_error;
    // The prefix is removed only at the very start: "net::ERR_CERT_DATE_INVALID" is looked up as
    // "ERR_CERT_DATE_INVALID", while a name without it passes through unchanged.
    if (name.rfind("net::", 0) == 0)
      name.erase(0, 5);
    status |= CertificateStatusOf(CertificateErrorCode(name));
  }
  if (state.certificate_has_weak_signature)
    status |= CERT_STATUS_WEAK_SIGNATURE_ALGORITHM;
  if (state.certificate_has_sha1_signature)
    status |= CERT_STATUS_SHA1_SIGNATURE_PRESENT;
  return static_cast<cef_cert_status_t>(status);
}

// Ids other than the two tested here are ignored. A page with both "displayed-mixed-content" and
// "ran-mixed-content" gets both bits; one with neither keeps SSL_CONTENT_NORMAL_CONTENT.
cef_ssl_content_status_t ContentStatusOf(const std::vector<std::string>& issue_ids) {
  const auto has = [&](const char* id) {
    return std::find(issue_ids.begin(), issue_ids.end(), id) != issue_ids.end();
  };
  int status = SSL_CONTENT_NORMAL_CONTENT;
  if (has("displayed-mixed-content"))
    status |= SSL_CONTENT_DISPLAYED_INSECURE_CONTENT;
  if (has("ran-mixed-content"))
    status |= SSL_CONTENT_RAN_INSECURE_CONTENT;
  return static_cast<cef_ssl_content_status_t>(status);
}

}  // namespace

CefRefPtr<CefSSLStatus> SSLStatusOf(const security::VisibleSecurityState& state) {
  if (!state.certificate_security_state) {
    return new SSLStatusImpl(false, CERT_STATUS_NONE, SSL_CONNECTION_VERSION_UNKNOWN,
                             SSL_CONTENT_NORMAL_CONTENT, nullptr);
  }
  const security::CertificateSecurityState& connection = *state.certificate_security_state;
  std::vector<std::string> der_chain;
  for (const std::string& encoded : connection.certificate) {
    // An entry that is not valid base64 is left out and the others keep their order.
    if (std::optional<std::string> der = DecodeBase64(encoded))
      der_chain.push_back(std::move(*der));
  }
  // Secure here means only that the page has a certificate state. A certificate with an error
  // still gives true, with the error in the status bits, so callers must look at both.
  return new SSLStatusImpl(true, CertStatusOf(connection), VersionOf(connection.protocol),
                           ContentStatusOf(state.security_state_issue_ids),
                           X509CertificateImpl::Create(der_chain));
}

}  // namespace cef_internal
