/*
 * Answers the loader page and its load report on a listening thread, while other threads ask what
 * has arrived. The handlers add to `requests_` through Record and the readers copy or search it,
 * both under `mutex_`.
 */
#include "tests/windows/page_server.h"

#include <algorithm>
#include <chrono>

namespace {

const char kPage[] = R"(<!DOCTYPE html>
<html><head><title>Kiosk page</title></head>
<body style="margin:0; background:#ff0000">
<script>
addEventListener("load", () => fetch("/loaded"));
</script>
</body></html>)";

}  // namespace

PageServer::PageServer() {
  server_.Get("/loader/", [this](const httplib::Request& request, httplib::Response& response) {
    Record(request);
    response.set_content(kPage, "text/html");
  });
  server_.Get("/loaded", [this](const httplib::Request& request, httplib::Response&) {
    Record(request);
  });
  // One request per connection, so that stopping never waits for an idle browser connection.
  server_.set_keep_alive_max_count(1);
  // Bound before the thread starts, so the port is known to LoaderUrl as soon as the constructor
  // returns.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

PageServer::~PageServer() {
  // The thread ends only when listening does, so stop has to come before join.
  server_.stop();
  thread_.join();
}

std::string PageServer::LoaderUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/loader/";
}

std::vector<std::string> PageServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

bool PageServer::Saw(const std::string& request) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(requests_.begin(), requests_.end(), request) != requests_.end();
}

bool PageServer::WaitFor(const std::string& request) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // Saw lets go of the lock before the sleep, so Record can get in between two looks.
  while (!Saw(request)) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void PageServer::Record(const httplib::Request& request) {
  std::string query;
  // The parameters are a map sorted by name, so "/loader/?b=2&a=1" is recorded as
  // "/loader/?a=1&b=2".
  for (const auto& [name, value] : request.params)
    query += (query.empty() ? "" : "&") + name + "=" + value;
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(query.empty() ? request.path : request.path + "?" + query);
}
