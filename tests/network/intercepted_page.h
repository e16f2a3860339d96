#ifndef TESTS_NETWORK_INTERCEPTED_PAGE_H_
#define TESTS_NETWORK_INTERCEPTED_PAGE_H_

#include <json/value.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "include/cef_client.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/engine.h"
#include "libcef/network/request_gate.h"
#include "libcef/network/request_interceptor.h"

// Runs the UI thread (the test's main thread) until `condition` holds; false after 20 s.
bool WaitFor(const std::function<bool()>& condition);

// True when the caller runs on the framework's IO / UI thread.
bool OnIoThread();
bool OnUiThread();

// A frame of the test browser: its engine id, and whether it is the main frame.
class TestFrame : public CefFrame {
 public:
  TestFrame(std::string id, bool main) : id_(std::move(id)), main_(main) {}

  // CefFrame methods:
  bool IsValid() override { return true; }
  void Undo() override {}
  void Redo() override {}
  void Cut() override {}
  void Copy() override {}
  void Paste() override {}
  void SelectAll() override {}
  void LoadRequest(CefRefPtr<CefRequest> request) override {}
  void LoadURL(const CefString& url) override {}
  void ExecuteJavaScript(const CefString& code,
                         const CefString& script_url,
                         int start_line) override {}
  void GetSource(CefRefPtr<CefStringVisitor> visitor) override {}
  void GetText(CefRefPtr<CefStringVisitor> visitor) override {}
  bool IsMain() override { return main_; }
  bool IsFocused() override { return false; }
  CefString GetName() override { return CefString(); }
  CefString GetIdentifier() override { return id_; }
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefString GetURL() override { return CefString(); }
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
  void SendProcessMessage(cef_process_id_t target_process,
                          CefRefPtr<CefProcessMessage> message) override {}

 private:
  const std::string id_;
  const bool main_;

  IMPLEMENT_REFCOUNTING(TestFrame);
};

// A Chromium of the test's own with one page, attached the way the browser attaches its
// pages: every session (the page, its iframes and workers) waits until the RequestInterceptor
// under test is ready for it, and the engine's RequestGate hands the page's requests to it. The handlers see a null browser and TestFrames.
class InterceptedPage : public cef_internal::BrowserInternal {
 public:
  explicit InterceptedPage(CefRefPtr<CefClient> client,
                           const std::vector<std::string>& chromium_switches = {});
  ~InterceptedPage() override;
  InterceptedPage(const InterceptedPage&) = delete;
  InterceptedPage& operator=(const InterceptedPage&) = delete;

  // False (with a test failure) when Chromium or the page did not come up.
  bool ok() const { return ok_; }
  cef_internal::RequestInterceptor& interceptor() { return *interceptor_; }
  const std::string& main_frame_id() const { return target_id_; }

  // Loads `url` as an explicit load of the browser and waits for its load event; the reply
  // of Page.navigate (errorText set for a failed load).
  Json::Value Load(const std::string& url);
  // The value of `expression` in the page (promises awaited).
  Json::Value Eval(const std::string& expression);
  // Runs `expression` and waits until the page has loaded a new document.
  void EvalAndWaitForLoad(const std::string& expression);
  // A protocol call on the page's session that keeps the UI thread running meanwhile.
  cef_engine::devtools::Reply Call(const std::string& method, const Json::Value& params);
  int load_count() const { return load_count_; }

  // BrowserInternal methods:
  CefRefPtr<CefBrowser> browser() override { return nullptr; }
  CefRefPtr<CefClient> client() override { return client_; }
  CefRefPtr<CefFrame> FrameForDevToolsId(const std::string& devtools_frame_id) override;
  cef_engine::devtools::Connection* connection() override { return engine_->connection(); }
  std::string page_session_id() override { return session_id_; }
  std::string browser_context_id() override { return ""; }
  bool IsValid() override { return true; }

 private:
  bool Attach();
  // Hands a new child session to the interceptor, then lets its target run.
  void OnChildAttached(const cef_engine::devtools::Event& event);

  CefRefPtr<CefClient> client_;
  std::string profile_;
  std::unique_ptr<cef_engine::devtools::Engine> engine_;
  std::unique_ptr<cef_internal::RequestGate> gate_;
  std::unique_ptr<cef_internal::RequestInterceptor> interceptor_;
  std::string target_id_;
  std::string session_id_;
  std::vector<cef_engine::devtools::Connection::ListenerId> listeners_;
  std::atomic<int> load_count_{0};
  bool ok_ = false;
};

#endif  // TESTS_NETWORK_INTERCEPTED_PAGE_H_
