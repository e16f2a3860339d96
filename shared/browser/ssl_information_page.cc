/*
 * Puts together one HTML page about a navigation entry's connection and, when there is one, its
 * certificate. SSLInformationPage writes the connection table and hands the certificate to
 * CertificateBlock, which adds a second table. The helpers above them turn flags, times and binary
 * values into cell text, and the row functions wrap that text in markup. No state is kept between
 * calls. Entry and status must not be null, as both are used without a test.
 */
#include "shared/browser/ssl_information_page.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "include/cef_parser.h"

namespace client {

namespace {

// Stands in for a missing value so that the table cell is not empty.
const char kNbsp[] = "&nbsp;";
const char kLineBreak[] = "<br/>";

// Indexed by the version number that the status reports, so the order must follow the enum: index
// 5 is TLS 1.2.
const char* const kSSLVersionNames[] = {
    "SSL_CONNECTION_VERSION_UNKNOWN", "SSL_CONNECTION_VERSION_SSL2",
    "SSL_CONNECTION_VERSION_SSL3",    "SSL_CONNECTION_VERSION_TLS1",
    "SSL_CONNECTION_VERSION_TLS1_1",  "SSL_CONNECTION_VERSION_TLS1_2",
    "SSL_CONNECTION_VERSION_TLS1_3",  "SSL_CONNECTION_VERSION_QUIC",
};

struct Flag {
  int bit;
  const char* name;
};

// Normal content has no entry because it is not a flag; SSLInformationPage names it itself.
const Flag kContentStatusFlags[] = {
    {SSL_CONTENT_DISPLAYED_INSECURE_CONTENT, "SSL_CONTENT_DISPLAYED_INSECURE_CONTENT"},
    {SSL_CONTENT_RAN_INSECURE_CONTENT, "SSL_CONTENT_RAN_INSECURE_CONTENT"},
};

// FlagNames lists the names in this order, whatever the values of the bits. A bit without an entry
// here is not shown.
const Flag kCertStatusFlags[] = {
    {CERT_STATUS_COMMON_NAME_INVALID, "CERT_STATUS_COMMON_NAME_INVALID"},
    {CERT_STATUS_DATE_INVALID, "CERT_STATUS_DATE_INVALID"},
    {CERT_STATUS_AUTHORITY_INVALID, "CERT_STATUS_AUTHORITY_INVALID"},
    {CERT_STATUS_NO_REVOCATION_MECHANISM, "CERT_STATUS_NO_REVOCATION_MECHANISM"},
    {CERT_STATUS_UNABLE_TO_CHECK_REVOCATION, "CERT_STATUS_UNABLE_TO_CHECK_REVOCATION"},
    {CERT_STATUS_REVOKED, "CERT_STATUS_REVOKED"},
    {CERT_STATUS_INVALID, "CERT_STATUS_INVALID"},
    {CERT_STATUS_WEAK_SIGNATURE_ALGORITHM, "CERT_STATUS_WEAK_SIGNATURE_ALGORITHM"},
    {CERT_STATUS_NON_UNIQUE_NAME, "CERT_STATUS_NON_UNIQUE_NAME"},
    {CERT_STATUS_WEAK_KEY, "CERT_STATUS_WEAK_KEY"},
    {CERT_STATUS_PINNED_KEY_MISSING, "CERT_STATUS_PINNED_KEY_MISSING"},
    {CERT_STATUS_NAME_CONSTRAINT_VIOLATION, "CERT_STATUS_NAME_CONSTRAINT_VIOLATION"},
    {CERT_STATUS_VALIDITY_TOO_LONG, "CERT_STATUS_VALIDITY_TOO_LONG"},
    {CERT_STATUS_IS_EV, "CERT_STATUS_IS_EV"},
    {CERT_STATUS_REV_CHECKING_ENABLED, "CERT_STATUS_REV_CHECKING_ENABLED"},
    {CERT_STATUS_SHA1_SIGNATURE_PRESENT, "CERT_STATUS_SHA1_SIGNATURE_PRESENT"},
    {CERT_STATUS_CT_COMPLIANCE_FAILED, "CERT_STATUS_CT_COMPLIANCE_FAILED"},
};

// Starts at index 0 while months count from 1, hence the subtraction in GetTimeString.
const char* const kMonthNames[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};

// The names of the flags of `bits`, each followed by a line break; "&nbsp;" when none is set.
std::string FlagNames(int bits, const Flag* flags, size_t count) {
  std::string names;
  for (size_t i = 0; i < count; ++i) {
    // Two set flags give "FIRST<br/>SECOND<br/>", with a break after the last one too.
    if (bits & flags[i].bit)
      names += std::string(flags[i].name) + kLineBreak;
  }
  return names.empty() ? kNbsp : names;
}

// The Base64 of `value`'s bytes; "&nbsp;" without a value.
std::string GetBinaryString(CefRefPtr<CefBinaryValue> value) {
  if (!value)
    return kNbsp;
  const size_t size = value->GetSize();
  // A value that exists but has no bytes gives an empty cell text, unlike a missing one, and
  // leaves before a buffer is needed.
  if (size == 0)
    return std::string();
  std::vector<char> bytes(size);
  value->GetData(bytes.data(), size, 0);
  return CefBase64Encode(bytes.data(), size).ToString();
}

// "March 7, 2024 09:05:00"; "Invalid" or "Unspecified" for a time that cannot be shown.
std::string GetTimeString(const CefBaseTime& value) {
  cef_time_t time;
  // Splits the time into calendar fields, from which the text below is built.
  if (!cef_time_from_basetime(value, &time))
    return "Invalid";
  time_t seconds = 0;
  cef_time_to_timet(&time, &seconds);
  // Zero counts as no time set, so the start of 1970 itself would also show as "Unspecified".
  if (seconds == 0)
    return "Unspecified";
  // Month 3 reads index 2, "March". A month outside 1 to 12 must not reach the array.
  const char* month = time.month >= 1 && time.month <= 12 ? kMonthNames[time.month - 1]
                                                         : "Invalid";
  // "09:05:00" needs 9 characters with the null; snprintf would cut off anything beyond 16.
  char clock[16];
  std::snprintf(clock, sizeof(clock), "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return std::string(month) + " " + std::to_string(time.day_of_month) + ", " +
         std::to_string(time.year) + " " + clock;
}

std::string PrincipalName(CefRefPtr<CefX509CertPrincipal> principal) {
  return principal ? principal->GetDisplayName().ToString() : kNbsp;
}

std::string Row(const std::string& field, const std::string& value) {
  return "<tr><td>" + field + "</td><td>" + value + "</td></tr>";
}

// Like Row, but the value cell is limited in width and scrolls, as an encoded certificate is one
// very long line.
std::string ScrollingRow(const std::string& field, const std::string& value) {
  return "<tr><td>" + field + "</td><td style=\"max-width:800px;overflow:scroll;\">" + value +
         "</td></tr>";
}

// The certificate must not be null; the caller tests it. The closing note explains the asterisks
// in the field names.
std::string CertificateBlock(CefRefPtr<CefX509Certificate> certificate,
                             cef_cert_status_t cert_status) {
  std::string block =
      "<h3>X.509 Certificate Information:</h3><table border=1><tr><th>Field</th><th>Value</th>"
      "</tr>";
  // Without any status flag the row is left out instead of showing a blank value.
  if (cert_status != CERT_STATUS_NONE) {
    block +=
        Row("Status", FlagNames(cert_status, kCertStatusFlags, std::size(kCertStatusFlags)));
  }
  block += Row("Subject", PrincipalName(certificate->GetSubject())) +
           Row("Issuer", PrincipalName(certificate->GetIssuer())) +
           Row("Serial #*", GetBinaryString(certificate->GetSerialNumber())) +
           Row("Valid Start", GetTimeString(certificate->GetValidStart())) +
           Row("Valid Expiry", GetTimeString(certificate->GetValidExpiry()));

  // Each list starts with the certificate itself and goes on with its issuers, so the same index
  // is meant to name the same certificate in both.
  CefX509Certificate::IssuerChainBinaryList der_chain = {certificate->GetDEREncoded()};
  CefX509Certificate::IssuerChainBinaryList pem_chain = {certificate->GetPEMEncoded()};
  CefX509Certificate::IssuerChainBinaryList issuers;
  certificate->GetDEREncodedIssuerChain(issuers);
  der_chain.insert(der_chain.end(), issuers.begin(), issuers.end());
  // Emptied before it is used again, so no DER entries can end up in the PEM list.
  issuers.clear();
  certificate->GetPEMEncodedIssuerChain(issuers);
  pem_chain.insert(pem_chain.end(), issuers.begin(), issuers.end());
  // Stops at the shorter list, so each DER row has its PEM row. Two issuers in both lists give
  // three pairs, six rows in all.
  for (size_t i = 0; i < der_chain.size() && i < pem_chain.size(); ++i) {
    block += ScrollingRow("DER Encoded*", GetBinaryString(der_chain[i])) +
             ScrollingRow("PEM Encoded*", GetBinaryString(pem_chain[i]));
  }
  return block + "</table> * Displayed value is base64 encoded.";
}

}  // namespace

std::string SSLInformationPage(CefRefPtr<CefNavigationEntry> entry,
                               CefRefPtr<CefSSLStatus> status) {
  std::string page =
      "<html><head><title>SSL Information</title></head><body bgcolor=\"white\">"
      "<h3>SSL Connection</h3><table border=1><tr><th>Field</th><th>Value</th></tr>";
  CefURLParts parts;
  // If the URL cannot be parsed, the page just has no server row.
  if (CefParseURL(entry->GetURL(), parts)) {
    std::string server = parts.host.ToString();
    const std::string port = parts.port.ToString();
    // A host with port 8443 is shown as "host:8443"; without a port the colon is left out as well.
    if (!port.empty())
      server += ":" + port;
    page += Row("Server", server);
  }
  const int version = status->GetSSLVersion();
  // A version number beyond the table gives an empty cell instead of a read past its end.
  page += Row("SSL Version",
              version >= 0 && version < static_cast<int>(std::size(kSSLVersionNames))
                  ? kSSLVersionNames[version]
                  : "");
  const int content_status = status->GetContentStatus();
  // Normal content needs its own case, since FlagNames would find no flag set and return only a
  // blank.
  page += Row("Content Status",
              content_status == SSL_CONTENT_NORMAL_CONTENT
                  ? "SSL_CONTENT_NORMAL_CONTENT"
                  : FlagNames(content_status, kContentStatusFlags,
                              std::size(kContentStatusFlags)));
  page += "</table>";
  // The certificate table appears only when the status has a certificate.
  if (CefRefPtr<CefX509Certificate> certificate = status->GetX509Certificate())
    page += CertificateBlock(certificate, status->GetCertStatus());
  return page + "</body></html>";
}

}  // namespace client
