/*
 * Runs a small web server on its own thread and logs the requests it answers. The constructor
 * picks plain HTTP or TLS and installs the logger, then paths are added, and Start() binds a port
 * and begins to listen. The logger writes from the server's threads while a test reads, so the log
 * is shared under a mutex.
 */
#include "network/test_server.h"

#include <algorithm>

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include "support/server_loop.h"

namespace {

// A self-signed certificate for 127.0.0.1, made in memory.
std::unique_ptr<httplib::SSLServer> MakeTlsServer() {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* certificate = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  // Valid from an hour ago until a day from now, so a small clock difference does not matter.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("vek-test-server"), -1, -1, 0);
  // Issuer and subject are the same name, and the key signs its own certificate, which makes it
  // self-signed.
  X509_set_issuer_name(certificate, name);
  X509_sign(certificate, key, EVP_sha256());
  auto server = std::make_unique<httplib::SSLServer>(certificate, key);
  // The server's TLS context keeps its own references, so the local ones can go.
  X509_free(certificate);
  EVP_PKEY_free(key);
  return server;
}

}  // namespace

TestServer::TestServer(bool tls) : tls_(tls) {
  if (tls)
    server_ = MakeTlsServer();
  else
    server_ = std::make_unique<httplib::Server>();
  server_->set_logger([this](const httplib::Request& request, const httplib::Response&) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(
        {request.method, request.path, request.get_header_value("Authorization"), request.body});
  });
}

// The loop has to end before the members go, because its thread and the logger use this object.
TestServer::~TestServer() {
  test_support::StopServerLoop(*server_, thread_, port_);
}

void TestServer::Serve(const std::string& path,
                       const std::string& content,
                       const std::string& mime_type) {
  // Content and type are captured by value, since the arguments are gone when a request comes.
  server_->Get(path, [content, mime_type](const httplib::Request&, httplib::Response& response) {
    response.set_content(content, mime_type);
  });
}

void TestServer::Start() {
  // Bound before the thread starts, so the port is known when Start() returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  // On failure this leaves only Start(); the calling test goes on with the failure noted.
  ASSERT_GT(port_, 0);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

std::string TestServer::origin(const std::string& host) const {
  return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_);
}

std::vector<SeenRequest> TestServer::requests() {
  // Copies the log under the lock, so the caller can walk it while requests arrive.
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

size_t TestServer::CountOf(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<size_t>(
      std::count_if(requests_.begin(), requests_.end(),
                    [&](const SeenRequest& seen) { return seen.path == path; }));
}
