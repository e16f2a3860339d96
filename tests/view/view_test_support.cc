/*
 * Runs a real Chromium against a local HTTP server and drives one page of it over DevTools. Start
 * launches the engine, creates a page and attaches a session to it; Call, Evaluate and Navigate
 * then go through that session, so they need a Start that succeeded. TestBrowser passes the same
 * session on to the agent under test. RunUntil waits by turning the main run loop, whereas Start
 * and Call block the thread they are called on.
 */
#include "view/view_test_support.h"

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "libcef/devtools/session_set_up.h"
#include "libcef/devtools/sessions.h"
#include "platform/run_loop.h"
#include "support/server_loop.h"

namespace cef_internal::testing {

namespace {

using cef_engine::devtools::Reply;

// Applies to each wait on its own. Start has three of them (ready, create, attach), so it can take
// about 90 seconds to fail.
constexpr std::chrono::seconds kReplyTimeout(30);

// A browser that is only an identity for the handlers to be handed.
class StubBrowser : public CefBrowser {
 public:
  bool IsValid() override { return true; }
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  bool CanGoBack() override { return false; }
  bool CanGoForward() override { return false; }
  void GoBack() override {}
  void GoForward() override {}
  bool IsLoading() override { return false; }
  void Reload() override {}
  void ReloadIgnoreCache() override {}
  void StopLoad() override {}
  int GetIdentifier() override { return 1; }
  // Compares the objects themselves, as each stub reports the same identifier.
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
  bool IsPopup() override { return false; }
  bool HasDocument() override { return true; }
  CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return nullptr; }
  CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& identifier) override {
    return nullptr;
  }
  size_t GetFrameCount() override { return 0; }
  void GetFrameIdentifiers(std::vector<CefString>& identifiers) override {}

  IMPLEMENT_REFCOUNTING(StubBrowser);
};

Json::Value Params(const char* name, const Json::Value& value) {
  Json::Value params(Json::objectValue);
  params[name] = value;
  return params;
}

}  // namespace

// Compares blue, green and red in turn and ignores alpha. Each channel may be off by 12 either
// way: for 0x1ea05a the red value 0x1e, which is 30, accepts 18 to 42.
bool IsNearColour(uint32_t argb, uint32_t rgb) {
  for (int shift : {0, 8, 16}) {
    const int got = (argb >> shift) & 0xff;
    const int want = (rgb >> shift) & 0xff;
    if (std::abs(got - want) > 12)
      return false;
  }
  return true;
}

bool RunUntil(const std::function<bool()>& condition, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  // The condition is tested before the time, so one that already holds returns true without
  // turning the loop.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    // Turns the loop instead of sleeping, because work posted to the main thread may be what makes
    // the condition true.
    platform::RunLoop::RunOnce(0.01);
  }
  return true;
}

PageEngine::PageEngine() {
  // Bound before the server thread starts, so port_ is known and UrlOf works as soon as the
  // constructor returns.
  port_ = server_.bind_to_any_port("127.0.0.1");
  server_thread_ = std::thread([this] { server_.listen_after_bind(); });
  std::string pattern = (std::filesystem::temp_directory_path() / "view_test_XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then names the new directory. On failure
  // profile_ stays empty and the destructor removes nothing.
  if (mkdtemp(pattern.data()))
    profile_ = pattern;
}

PageEngine::~PageEngine() {
  // The order matters: the engine goes while the server still runs, and the profile directory it
  // was launched with is removed last.
  engine_.reset();
  test_support::StopServerLoop(server_, server_thread_, port_);
  if (!profile_.empty())
    std::filesystem::remove_all(profile_);
}

void PageEngine::AddPage(const std::string& path, const std::string& html) {
  // Takes html by copy, as the server thread uses it after AddPage has returned.
  server_.Get(path, [html](const httplib::Request&, httplib::Response& response) {
    response.set_content(html, "text/html");
  });
}

std::string PageEngine::UrlOf(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool PageEngine::Start(std::string* error) {
  cef_engine::devtools::LaunchOptions options;
  options.profile_dir = profile_;
  engine_ = cef_engine::devtools::Engine::Launch(
      options, [](const cef_engine::devtools::ExitStatus&) {}, error);
  if (!engine_ || !engine_->WaitUntilReady(kReplyTimeout, error))
    return false;
  // No page session exists yet, so this call is sent with session_id_ still empty.
  const Reply created = Call("Target.createTarget", Params("url", "about:blank"));
  if (!created.ok()) {
    *error = "No page: " + created.error->message;
    return false;
  }
  std::atomic<bool> attached{false};
  cef_engine::devtools::AttachToTarget(
      connection(), created.result["targetId"].asString(),
      [this, &attached](const std::string& session_id, const Reply&) {
        session_id_ = session_id;
        attached = true;
      });
  const auto deadline = std::chrono::steady_clock::now() + kReplyTimeout;
  while (!attached && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (session_id_.empty())
    *error = "The page did not attach";
  return !session_id_.empty();
}

Reply PageEngine::Call(const std::string& method, const Json::Value& params) {
  return connection()->SendSync(method, params, session_id_, kReplyTimeout);
}

bool PageEngine::Navigate(const std::string& path) {
  if (!Call("Page.navigate", Params("url", UrlOf(path))).ok())
    return false;
  // The reply to Page.navigate does not mean that the document has loaded, so the page is polled.
  // The address is compared together with the state because the previous document may still be
  // there and already be complete.
  return RunUntil([&] {
    const Json::Value state = Evaluate("location.href + ' ' + document.readyState");
    return state.asString() == UrlOf(path) + " complete";
  });
}

Json::Value PageEngine::Evaluate(const std::string& expression) {
  Json::Value params = Params("expression", expression);
  // Without this an object or array would come back as a remote handle instead of its JSON value.
  params["returnByValue"] = true;
  params["awaitPromise"] = true;
  const Reply reply = Call("Runtime.evaluate", params);
  // A failed call gives a null value, which reads as an empty string or 0, so a polling caller
  // just tries again.
  return reply.ok() ? reply.result["result"]["value"] : Json::Value();
}

TestBrowser::TestBrowser(PageEngine* engine, CefRefPtr<CefClient> client)
    : engine_(engine), client_(client), browser_(new StubBrowser()) {}

TestBrowser::~TestBrowser() = default;

bool TestBrowser::AttachTo(SessionAgent* agent) {
  // Shared with the callback, which may still run after a wait that timed out has returned.
  auto ready = std::make_shared<std::atomic<bool>>(false);
  auto set_up = cef_engine::devtools::SessionSetUp::Begin(
      engine_->connection(), engine_->session_id(), "page", [ready] { *ready = true; });
  // The agent gets the set-up before it is sealed. The wait below ends when the callback given to
  // Begin runs.
  agent->OnSessionAttached(set_up);
  set_up->Seal();
  return RunUntil([&] { return ready->load(); });
}

}  // namespace cef_internal::testing
