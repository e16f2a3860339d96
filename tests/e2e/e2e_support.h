#ifndef TESTS_E2E_E2E_SUPPORT_H_
#define TESTS_E2E_E2E_SUPPORT_H_

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/bundle/bundle_copy.h"

namespace e2e {

// How long a step of a real browser may take before the test gives up on it.
inline constexpr std::chrono::seconds kStepTimeout{60};

// One request a server received.
struct Request {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> headers;
  // The query parameters.
  std::multimap<std::string, std::string> params;
};

// A local HTTP server on 127.0.0.1 with an ephemeral port. Serves the pages a test adds, any
// other path with `fallback` when set, and records every request. A page reports to the test
// with GET /report?name=...&value=..., answered with 204.
class LocalServer {
 public:
  LocalServer();
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // "http://127.0.0.1:<port>" followed by `path`.
  std::string Url(const std::string& path = "/") const;

  void AddPage(const std::string& path, const std::string& html,
               const std::string& content_type = "text/html");
  // Answers every path without a page of its own.
  void SetFallback(const std::string& html);
  // Answers `path` with a redirect (302) to `location`.
  void AddRedirect(const std::string& path, const std::string& location);

  std::vector<Request> Requests() const;
  // The value of the first report named `name`, waiting for it at most `timeout`.
  std::optional<std::string> WaitForReport(const std::string& name,
                                           std::chrono::seconds timeout = kStepTimeout) const;
  // The values of the reports named `name` once there are `count` of them, or after
  // `timeout` those there are.
  std::vector<std::string> WaitForReports(const std::string& name, size_t count,
                                          std::chrono::seconds timeout = kStepTimeout) const;
  // The values of every report named `name` so far.
  std::vector<std::string> Reports(const std::string& name) const;

 private:
  void Record(const httplib::Request& request);

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<Request> requests_;
  std::map<std::string, std::string> pages_;
  std::map<std::string, std::string> content_types_;
  std::map<std::string, std::string> redirects_;
  std::optional<std::string> fallback_;
};

// A copy of the built bundle with a configuration beside it, started as a user starts it:
// in a process group of its own, with its own TMPDIR and its output kept.
class Browser {
 public:
  // `configuration` is the text of "VekConfiguration.json".
  explicit Browser(const std::string& configuration);
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  const BundleCopy& bundle() const { return bundle_; }
  // Writes `text` to the bundle's resource `name` before Start.
  void AddResource(const std::string& name, const std::string& text);

  // `environment` ("NAME=value") is added to the test's own.
  void Start(const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& environment = {});
  // The exit status, -1 for a signal; nothing when it still runs after `timeout`.
  std::optional<int> WaitForExit(std::chrono::seconds timeout = kStepTimeout);
  // Everything the browser and its Chromium wrote so far.
  std::string Output() const;
  // Ends the renderer processes of the browser's Chromium with `signal`; how many.
  int SignalRenderers(int signal);
  // Sends `signal` to the browser alone.
  void Signal(int signal);
  // Waits until no process of the run is left (its Chromium included); false when some still
  // runs after the step timeout.
  bool WaitUntilAllProcessesEnded();
  // The run's TMPDIR, where its root cache folder lies.
  const std::string& temp_folder() const { return temp_folder_; }
  // Ends the browser and everything it started with SIGKILL, and waits for it.
  void Kill();

 private:
  BundleCopy bundle_;
  std::string temp_folder_;
  std::unique_ptr<BundleRun> run_;
};

// Input to the browser's main window and its pixels, through the input driver preloaded into
// it (see input_driver.cc). Make it before the browser starts, and pass environment() to Start.
class InputDriver {
 public:
  explicit InputDriver(const std::string& folder);
  ~InputDriver();
  InputDriver(const InputDriver&) = delete;
  InputDriver& operator=(const InputDriver&) = delete;

  std::vector<std::string> environment() const;
  // Sends one command without waiting for its answer (for one that ends the browser); false
  // when the driver did not take it within the step timeout.
  bool Send(const std::string& command);
  // Sends one command and returns its answer; "" when none came within `timeout`.
  std::string Command(const std::string& command,
                      std::chrono::seconds timeout = kStepTimeout);
  // Waits until the browser has a main window; false when none came within the step timeout.
  bool WaitForWindow();
  // Asks for the pixel at content point (x, y) until `accept` takes it; false when it never
  // did within the step timeout.
  bool WaitForPixel(int x, int y, const std::function<bool(uint32_t argb)>& accept);

 private:
  std::string folder_;
  int commands_ = -1;
  int answers_ = -1;
};

// A red (200, 30, 40) test-engine page with a focused field that reports each time it is
// shown ("shown", its path) and, at each "x", every key so far ("keys", lower case).
std::string KeyPage();

// The text of a configuration whose test engine is at `engine` ("http://127.0.0.1:<port>").
std::string Configuration(const std::string& engine);

// Polls `done` every 50 ms until it holds (true) or the step timeout passed (false).
bool Eventually(const std::function<bool()>& done);

// A test-engine page: the engine's event bridge, which tells the server what the browser
// emits (report()), follow(path) as a click on a link, settings(values, then) through
// "UpdateConfig", and `script`.
std::string EnginePage(const std::string& script);

}  // namespace e2e

#endif  // TESTS_E2E_E2E_SUPPORT_H_
