/*
 * Renders the SSL information page from fake certificates and connection states and compares the
 * complete HTML with a string built from the same pieces. The constants hold the fixed parts of
 * the page, while Row and EncodedRows build the variable ones. One test fills in a full
 * certificate with a chain of two, the other leaves parts out and pins which rows vanish and which
 * show a placeholder.
 */
#include <gtest/gtest.h>

#include <string>

#include "handler/cef_doubles.h"
#include "shared/browser/ssl_information_page.h"

namespace handler_test {
namespace {

// Ends inside an open table, so rows follow it directly and the expected strings close the table
// themselves.
const char kHead[] =
    "<html><head><title>SSL Information</title></head><body bgcolor=\"white\"><h3>SSL "
    "Connection</h3><table border=1><tr><th>Field</th><th>Value</th></tr>";
const char kCertificateHead[] =
    "<h3>X.509 Certificate Information:</h3><table border=1><tr><th>Field</th><th>Value</th>"
    "</tr>";
// Closes the certificate table; the star refers to the fields marked with * in their names, which
// hold base64.
const char kCertificateTail[] = "</table> * Displayed value is base64 encoded.";
const char kTail[] = "</body></html>";

CefRefPtr<CefBinaryValue> Bytes(const std::string& bytes) {
  return CefBinaryValue::Create(bytes.data(), bytes.size());
}

// The 0 after the month is the weekday field of cef_time_t and the last 0 is the milliseconds. The
// conversion has to succeed without the real weekday.
CefBaseTime Time(int year, int month, int day, int hour, int minute, int second) {
  cef_time_t time = {year, month, 0, day, hour, minute, second, 0};
  CefBaseTime base;
  EXPECT_TRUE(cef_time_to_basetime(&time, &base));
  return base;
}

// The value goes in as markup, so callers can pass lists joined by <br/> or a &nbsp; placeholder.
std::string Row(const std::string& field, const std::string& value) {
  return "<tr><td>" + field + "</td><td>" + value + "</td></tr>";
}

// The two rows of one chain entry. Their value cells scroll, as encoded certificates are long,
// which is why Row does not fit here.
std::string EncodedRows(const std::string& der, const std::string& pem) {
  const std::string cell = "</td><td style=\"max-width:800px;overflow:scroll;\">";
  return "<tr><td>DER Encoded*" + cell + der + "</td></tr><tr><td>PEM Encoded*" + cell + pem +
         "</td></tr>";
}

TEST(SSLInformationPageTest, CertificateAndChainAreShownExactly) {
  CefRefPtr<FakeCertificate> certificate = new FakeCertificate("exam.example");
  certificate->issuer = new FakePrincipal("Test Intermediate CA");
  // These two bytes are shown as base64, AQI=, and not as hexadecimal digits.
  certificate->serial = Bytes("\x01\x02");
  certificate->valid_start = Time(2024, 3, 7, 9, 5, 0);
  // The Unix epoch is shown as "Unspecified". It is not the zero of CefBaseTime, which counts from
  // 1601 and is shown as a date in the next test.
  certificate->valid_expiry = Time(1970, 1, 1, 0, 0, 0);
  // Entries are paired by position: DER1 with PEM1, then DER2 with PEM2, giving four rows.
  certificate->der_chain = {Bytes("DER1"), Bytes("DER2")};
  certificate->pem_chain = {Bytes("PEM1"), Bytes("PEM2")};
  CefRefPtr<FakeSSLStatus> status = new FakeSSLStatus();
  status->version = SSL_CONNECTION_VERSION_TLS1_2;
  // Both content bits are set, 0x1 for displayed and 0x2 for run insecure content, and each gives
  // a line of its own.
  status->content_status = static_cast<cef_ssl_content_status_t>(0x3);
  // The bits 0x1 and 0x4 have names and appear in the Status row; 0x8 has none and leaves no trace
  // there.
  status->cert_status = static_cast<cef_cert_status_t>(0x1 | 0x4 | 0x8);
  status->certificate = certificate;

  const std::string page = client::SSLInformationPage(
      new FakeNavigationEntry("https://exam.example:8443/page", status), status);

  // Comparing the whole page also pins the order of the rows and that the server is shown with its
  // port but without its path.
  EXPECT_EQ(page,
            kHead + Row("Server", "exam.example:8443") +
                Row("SSL Version", "SSL_CONNECTION_VERSION_TLS1_2") +
                Row("Content Status",
                    "SSL_CONTENT_DISPLAYED_INSECURE_CONTENT<br/>"
                    "SSL_CONTENT_RAN_INSECURE_CONTENT<br/>") +
                "</table>" + kCertificateHead +
                Row("Status", "CERT_STATUS_COMMON_NAME_INVALID<br/>"
                              "CERT_STATUS_AUTHORITY_INVALID<br/>") +
                Row("Subject", "exam.example") + Row("Issuer", "Test Intermediate CA") +
                Row("Serial #*", "AQI=") + Row("Valid Start", "March 7, 2024 09:05:00") +
                Row("Valid Expiry", "Unspecified") + EncodedRows("REVSMQ==", "UEVNMQ==") +
                EncodedRows("REVSMg==", "UEVNMg==") + kCertificateTail + kTail);
}

TEST(SSLInformationPageTest, MissingPiecesLeaveRowsOutOrShowPlaceholders) {
  // The states are plain ints so that a case can hold values outside the enums, such as version 8
  // or content flag 0x4. Zero content flags mean normal content, whereas an unknown flag alone
  // leaves a &nbsp; cell. A URL that does not parse drops the Server row entirely.
  struct Case {
    const char* name;
    std::string url;
    int version;
    int content_status;
    bool with_certificate;
    int cert_status;
    std::string expected;
  } cases[] = {
      {"no port, no certificate", "https://exam.example/", SSL_CONNECTION_VERSION_TLS1_3, 0,
       false, 0,
       kHead + Row("Server", "exam.example") +
           Row("SSL Version", "SSL_CONNECTION_VERSION_TLS1_3") +
           Row("Content Status", "SSL_CONTENT_NORMAL_CONTENT") + "</table>" + kTail},
      {"unparsable URL, unknown version and content flags", "not a url", 8, 0x4, false, 0,
       kHead + Row("SSL Version", "") + Row("Content Status", "&nbsp;") + "</table>" + kTail},
      {"a status bit without a name, missing principals and values", "https://exam.example/",
       SSL_CONNECTION_VERSION_QUIC, 0, true, 0x8,
       kHead + Row("Server", "exam.example") +
           Row("SSL Version", "SSL_CONNECTION_VERSION_QUIC") +
           Row("Content Status", "SSL_CONTENT_NORMAL_CONTENT") + "</table>" + kCertificateHead +
           Row("Status", "&nbsp;") + Row("Subject", "") + Row("Issuer", "&nbsp;") +
           Row("Serial #*", "") + Row("Valid Start", "January 1, 1601 00:00:00") +
           Row("Valid Expiry", "January 1, 1601 00:00:00") + EncodedRows("&nbsp;", "") +
           kCertificateTail + kTail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<FakeSSLStatus> status = new FakeSSLStatus();
    status->version = static_cast<cef_ssl_version_t>(c.version);
    status->content_status = static_cast<cef_ssl_content_status_t>(c.content_status);
    status->cert_status = static_cast<cef_cert_status_t>(c.cert_status);
    if (c.with_certificate) {
      CefRefPtr<FakeCertificate> certificate = new FakeCertificate("");
      // A missing issuer shows &nbsp;, while the subject, present with an empty name, shows an
      // empty cell.
      certificate->issuer = nullptr;
      certificate->serial = Bytes("");
      // A chain whose DER list lacks a value and whose PEM list has an empty one.
      certificate->der_chain = {nullptr};
      // The DER list sets how many row pairs appear: its single null entry gives &nbsp; beside the
      // empty PEM value, and the second PEM entry is not shown.
      certificate->pem_chain = {Bytes(""), Bytes("only in PEM")};
      status->certificate = certificate;
    }
    EXPECT_EQ(client::SSLInformationPage(new FakeNavigationEntry(c.url, status), status),
              c.expected);
  }
}

}  // namespace
}  // namespace handler_test
