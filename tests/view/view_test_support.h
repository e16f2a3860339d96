#ifndef TESTS_VIEW_VIEW_TEST_SUPPORT_H_
#define TESTS_VIEW_VIEW_TEST_SUPPORT_H_

#include <httplib.h>
#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/engine.h"

namespace cef_internal::testing {

// True when the pixel 0xAARRGGBB is 0xRRGGBB within the error of the engine's JPEG frames.
bool IsNearColour(uint32_t argb, uint32_t rgb);

// Runs the main loop until `condition` holds; false when it still does not after `seconds`.
bool RunUntil(const std::function<bool()>& condition, double seconds = 30);

// A headless Chromium with one page target, and a local server of the pages the test adds.
// Shared by the view tests and benchmarks.
class PageEngine {
 public:
  PageEngine();
  ~PageEngine();

  // Serves `html` at `path` ("/name").
  void AddPage(const std::string& path, const std::string& html);
  std::string UrlOf(const std::string& path) const;

  // Starts Chromium and opens a blank page; false with `error` set when it cannot.
  bool Start(std::string* error);
  cef_engine::devtools::Connection* connection() { return engine_->connection(); }
  const std::string& session_id() const { return session_id_; }

  // Sends `method` to the page and waits for the reply.
  cef_engine::devtools::Reply Call(const std::string& method, const Json::Value& params);
  // Loads `path` and waits until its document has loaded.
  bool Navigate(const std::string& path);
  // The value of `expression` in the page (promises awaited).
  Json::Value Evaluate(const std::string& expression);

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread server_thread_;
  std::string profile_;
  std::unique_ptr<cef_engine::devtools::Engine> engine_;
  std::string session_id_;
};

// The browser the surfaces belong to: the page of a PageEngine and a client of the test's.
class TestBrowser : public BrowserInternal {
 public:
  TestBrowser(PageEngine* engine, CefRefPtr<CefClient> client);
  ~TestBrowser() override;

  // BrowserInternal methods:
  CefRefPtr<CefBrowser> browser() override { return browser_; }
  CefRefPtr<CefClient> client() override { return client_; }
  CefRefPtr<CefFrame> FrameForDevToolsId(const std::string& devtools_frame_id) override {
    return nullptr;
  }
  cef_engine::devtools::Connection* connection() override { return engine_->connection(); }
  std::string page_session_id() override { return engine_->session_id(); }
  std::string browser_context_id() override { return ""; }
  bool IsValid() override { return true; }

  // Hands the page's session to `agent` and waits until it is ready.
  bool AttachTo(SessionAgent* agent);

 private:
  PageEngine* const engine_;
  const CefRefPtr<CefClient> client_;
  CefRefPtr<CefBrowser> browser_;
};

}  // namespace cef_internal::testing

#endif  // TESTS_VIEW_VIEW_TEST_SUPPORT_H_
