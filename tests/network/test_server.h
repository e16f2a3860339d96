#ifndef TESTS_NETWORK_TEST_SERVER_H_
#define TESTS_NETWORK_TEST_SERVER_H_

#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A request as the server saw it.
struct SeenRequest {
  std::string method;
  std::string path;
  std::string authorization;
  std::string body;
};

// A local web server on 127.0.0.1 with an ephemeral port that remembers every request; TLS
// with a self-signed certificate when asked.
class TestServer {
 public:
  explicit TestServer(bool tls = false);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Handlers are added before Start().
  httplib::Server& server() { return *server_; }
  // Serves `content` of `mime_type` at `path`.
  void Serve(const std::string& path,
             const std::string& content,
             const std::string& mime_type = "text/html");
  void Start();
  // "http://127.0.0.1:<port>" (https for TLS); `host` replaces 127.0.0.1 ("localhost" gives a
  // second site on the same server).
  std::string origin(const std::string& host = "127.0.0.1") const;
  std::vector<SeenRequest> requests();
  // The number of requests for `path`.
  size_t CountOf(const std::string& path);

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  bool tls_ = false;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<SeenRequest> requests_;
};

#endif  // TESTS_NETWORK_TEST_SERVER_H_
