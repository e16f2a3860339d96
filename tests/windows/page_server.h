#ifndef TESTS_WINDOWS_PAGE_SERVER_H_
#define TESTS_WINDOWS_PAGE_SERVER_H_

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A local test engine on 127.0.0.1 (an ephemeral port): "/loader/" is a red page titled
// "Kiosk page" that reports its load to "/loaded". Records every request's path and query.
class PageServer {
 public:
  PageServer();
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // The loader's address, "http://127.0.0.1:<port>/loader/".
  std::string LoaderUrl() const;
  // Any thread: the requests so far, as "<path>" or "<path>?<query>".
  std::vector<std::string> Requests() const;
  // Any thread: whether `request` was made.
  bool Saw(const std::string& request) const;
  // Any thread: waits (at most a minute) until `request` was made; false when it was not.
  bool WaitFor(const std::string& request) const;

 private:
  void Record(const httplib::Request& request);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

#endif  // TESTS_WINDOWS_PAGE_SERVER_H_
