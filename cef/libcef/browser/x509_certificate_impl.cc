/*
 * Turns DER certificates into the framework's certificate object, with OpenSSL doing the parsing.
 * Create copies the names, serial number and validity dates of the first certificate into plain
 * strings and times, so no OpenSSL object outlives the call. It then keeps the chain as DER and as
 * PEM in two parallel vectors. The getters wrap those stored bytes in binary values and rely on
 * Create returning an object only when the first entry parsed.
 */
#include "libcef/browser/x509_certificate_impl.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>

#include "libcef/values/binary_value_impl.h"

namespace cef_internal {

namespace {

struct X509Free {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// A subject or issuer name.
class PrincipalImpl : public CefX509CertPrincipal {
 public:
  // Copies the three texts out of `name`, which belongs to the X509 object and dies with it.
  explicit PrincipalImpl(const X509_NAME* name)
      : common_name_(Entry(name, NID_commonName)),
        organization_(Entry(name, NID_organizationName)),
        unit_(Entry(name, NID_organizationalUnitName)) {}

  // CefX509CertPrincipal methods:
  CefString GetDisplayName() override {
    // The first non-empty one of common name, organization and unit: a name with only O=Example
    // and OU=Web shows as Example.
    return !common_name_.empty() ? common_name_ : !organization_.empty() ? organization_ : unit_;
  }
  CefString GetCommonName() override { return common_name_; }

 private:
  // The first entry `nid` of `name` as UTF-8; empty when there is none.
  static std::string Entry(const X509_NAME* name, int nid) {
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
      return std::string();
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0)
      return std::string();
    std::string text(reinterpret_cast<char*>(utf8), length);
    OPENSSL_free(utf8);
    return text;
  }

  const std::string common_name_;
  const std::string organization_;
  const std::string unit_;

  IMPLEMENT_REFCOUNTING(PrincipalImpl);
};

X509Ptr Parse(const std::string& der) {
  // d2i_X509 moves the pointer it is given past what it read, hence a local one; bytes that do not
  // parse give null.
  const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
  return X509Ptr(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
}

std::string PemOf(X509* certificate) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || !PEM_write_bio_X509(bio.get(), certificate))
    return std::string();
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, size);
}

std::string SerialOf(X509* certificate) {
  std::unique_ptr<BIGNUM, decltype(&BN_free)> number(
      ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate), nullptr), BN_free);
  if (!number)
    return std::string();
  // The magnitude in big-endian order without leading zeros: 256 gives the two bytes 01 00, and
  // zero gives an empty string.
  std::string bytes(BN_num_bytes(number.get()), '\0');
  BN_bn2bin(number.get(), reinterpret_cast<unsigned char*>(bytes.data()));
  return bytes;
}

CefBaseTime TimeOf(const ASN1_TIME* time) {
  struct tm fields = {};
  CefBaseTime base;
  // A null time has to be caught first, since ASN1_TIME_to_tm would fill in the current time for
  // it.
  if (!time || !ASN1_TIME_to_tm(time, &fields))
    return base;
  // struct tm counts years from 1900 and months from 0: March 2025 arrives as 125 and 2, and
  // leaves as 2025 and 3.
  const cef_time_t exploded = {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_wday,
                               fields.tm_mday,        fields.tm_hour,    fields.tm_min,
                               fields.tm_sec,         0};
  cef_time_to_basetime(&exploded, &base);
  return base;
}

CefRefPtr<CefBinaryValue> BinaryOf(const std::string& bytes) {
  return BinaryValueImpl::Create(bytes.data(), bytes.size());
}

void ListOf(const std::vector<std::string>& entries, size_t from,
            CefX509Certificate::IssuerChainBinaryList& list) {
  list.clear();
  for (size_t i = from; i < entries.size(); ++i)
    list.push_back(BinaryOf(entries[i]));
}

}  // namespace

// static
CefRefPtr<X509CertificateImpl> X509CertificateImpl::Create(
    const std::vector<std::string>& der_chain) {
  X509Ptr leaf = der_chain.empty() ? nullptr : Parse(der_chain.front());
  if (!leaf)
    return nullptr;
  CefRefPtr<X509CertificateImpl> certificate = new X509CertificateImpl();
  certificate->subject_ = new PrincipalImpl(X509_get_subject_name(leaf.get()));
  certificate->issuer_ = new PrincipalImpl(X509_get_issuer_name(leaf.get()));
  certificate->serial_ = SerialOf(leaf.get());
  certificate->valid_start_ = TimeOf(X509_get0_notBefore(leaf.get()));
  certificate->valid_expiry_ = TimeOf(X509_get0_notAfter(leaf.get()));
  for (const std::string& der : der_chain) {
    // The first entry is parsed again here, so that it lands at index 0 of both vectors; a dropped
    // entry is missing from both, which keeps their indexes matching.
    X509Ptr parsed = Parse(der);
    if (!parsed)
      continue;
    certificate->der_.push_back(der);
    certificate->pem_.push_back(PemOf(parsed.get()));
  }
  return certificate;
}

CefRefPtr<CefBinaryValue> X509CertificateImpl::GetSerialNumber() {
  return BinaryOf(serial_);
}

CefRefPtr<CefBinaryValue> X509CertificateImpl::GetDEREncoded() {
  return BinaryOf(der_.front());
}

CefRefPtr<CefBinaryValue> X509CertificateImpl::GetPEMEncoded() {
  return BinaryOf(pem_.front());
}

void X509CertificateImpl::GetDEREncodedIssuerChain(IssuerChainBinaryList& chain) {
  // Index 0 is this certificate itself, so the issuers start at 1.
  ListOf(der_, 1, chain);
}

void X509CertificateImpl::GetPEMEncodedIssuerChain(IssuerChainBinaryList& chain) {
  ListOf(pem_, 1, chain);
}

}  // namespace cef_internal
