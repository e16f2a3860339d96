// The engine core against bare headless Chromium driven over its pipe, in the same run: the
// load of a small page, and a page message that goes to the page and comes back.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/engine_test_util.h"
#include "include/cef_process_message.h"
#include "include/wrapper/cef_library_loader.h"
#include "libcef/devtools/engine.h"

namespace {

namespace devtools = cef_engine::devtools;
using engine_test::TestServer;

constexpr char kPage[] = "<title>page</title><p>a small page</p>";
// Answers every message with one named "pong" that carries the same arguments.
constexpr char kEchoPage[] = R"(<title>echo</title><script>
__cefRenderer.onmessage = (name, args) => __cefRenderer.send('pong', args);
</script>)";
// The same for the bare engine: its binding "pong" and a function the benchmark calls.
constexpr char kBareEchoPage[] = R"(<title>echo</title><script>
window.ping = (value) => pong(JSON.stringify([value]));
</script>)";

TestServer& Server() {
  static TestServer* server = [] {
    auto* made = new TestServer();
    made->AddPage("/page", kPage);
    made->AddPage("/echo", kEchoPage);
    made->AddPage("/bare-echo", kBareEchoPage);
    return made;
  }();
  return *server;
}

// Runs the UI thread's work, without sleeping, until `done` holds.
template <typename Done>
void Pump(Done done) {
  while (!done())
    CefDoMessageLoopWork();
}

// Counts loads and page messages.
class CountingClient : public CefClient, public CefLoadHandler {
 public:
  std::atomic<int> loads{0};
  std::atomic<int> messages{0};

  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_process_id_t,
                                CefRefPtr<CefProcessMessage>) override {
    ++messages;
    return true;
  }
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int) override {
    if (frame->IsMain())
      ++loads;
  }

 private:
  IMPLEMENT_REFCOUNTING(CountingClient);
};

// The framework with one browser, made once for the run.
struct Framework {
  CefScopedLibraryLoader loader;
  std::unique_ptr<engine_test::ScopedEngine> engine;
  CefRefPtr<CountingClient> client = new CountingClient();
  CefRefPtr<CefBrowser> browser;

  Framework() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!loader.Load(VEK_CEF_FRAMEWORK_PATH))
      return;
    engine = std::make_unique<engine_test::ScopedEngine>();
    browser = CefBrowserHost::CreateBrowserSync(CefWindowInfo(), client, Server().Url("/page"),
                                                CefBrowserSettings(), nullptr, nullptr);
    Pump([this] { return client->loads > 0; });
  }
};

Framework& TheFramework() {
  static Framework* framework = new Framework();
  return *framework;
}

// A bare Chromium with one attached page; waits for events by name.
class BareEngine {
 public:
  BareEngine() {
    devtools::LaunchOptions options;
    options.profile_dir = profile_.CreateUniqueTempDir() ? profile_.GetPath().ToString() : "";
    std::string error;
    engine_ = devtools::Engine::Launch(options, nullptr, &error);
    if (!engine_ || !engine_->WaitUntilReady(std::chrono::seconds(30), &error))
      return;
    devtools::Connection* connection = engine_->connection();
    Json::Value target;
    target["url"] = "about:blank";
    target["newWindow"] = true;
    const devtools::Reply created = Call("Target.createTarget", target, "");
    Json::Value attach;
    attach["targetId"] = created.result["targetId"];
    attach["flatten"] = true;
    session_ = Call("Target.attachToTarget", attach, "").result["sessionId"].asString();
    connection->AddEventListener("", session_, [this](const devtools::Event& event) {
      std::lock_guard<std::mutex> lock(mutex_);
      ++counts_[event.method];
      changed_.notify_all();
    });
    Call("Page.enable", Json::Value(), session_);
    Call("Runtime.enable", Json::Value(), session_);
    Json::Value binding;
    binding["name"] = "pong";
    Call("Runtime.addBinding", binding, session_);
  }

  devtools::Reply Call(const std::string& method, const Json::Value& params,
                       const std::string& session) {
    return engine_->connection()->SendSync(method, params, session, std::chrono::seconds(30));
  }
  void Send(const std::string& method, const Json::Value& params) {
    engine_->connection()->Send(method, params, session_, nullptr);
  }
  int Count(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_[method];
  }
  void WaitFor(const std::string& method, int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return counts_[method] >= count; });
  }

 private:
  CefScopedTempDir profile_;
  std::unique_ptr<devtools::Engine> engine_;
  std::string session_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> counts_;
};

BareEngine& TheBareEngine() {
  static BareEngine* engine = new BareEngine();
  return *engine;
}

void BM_PageLoadFramework(benchmark::State& state) {
  Framework& framework = TheFramework();
  if (!framework.browser) {
    state.SkipWithError("the framework did not start");
    return;
  }
  int iteration = 0;
  for (auto _ : state) {
    const int loads = framework.client->loads;
    framework.browser->GetMainFrame()->LoadURL(Server().Url("/page?" + std::to_string(++iteration)));
    Pump([&] { return framework.client->loads > loads; });
  }
}
BENCHMARK(BM_PageLoadFramework)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageLoadBare(benchmark::State& state) {
  BareEngine& engine = TheBareEngine();
  int iteration = 0;
  for (auto _ : state) {
    const int loads = engine.Count("Page.loadEventFired");
    Json::Value navigate;
    navigate["url"] = Server().Url("/page?" + std::to_string(++iteration));
    engine.Send("Page.navigate", navigate);
    engine.WaitFor("Page.loadEventFired", loads + 1);
  }
}
BENCHMARK(BM_PageLoadBare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MessageRoundTripFramework(benchmark::State& state) {
  Framework& framework = TheFramework();
  if (!framework.browser) {
    state.SkipWithError("the framework did not start");
    return;
  }
  const int loads = framework.client->loads;
  framework.browser->GetMainFrame()->LoadURL(Server().Url("/echo"));
  Pump([&] { return framework.client->loads > loads; });
  for (auto _ : state) {
    const int messages = framework.client->messages;
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("ping");
    message->GetArgumentList()->SetString(0, "payload");
    framework.browser->GetMainFrame()->SendProcessMessage(PID_RENDERER, message);
    Pump([&] { return framework.client->messages > messages; });
  }
}
BENCHMARK(BM_MessageRoundTripFramework)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MessageRoundTripBare(benchmark::State& state) {
  BareEngine& engine = TheBareEngine();
  const int loads = engine.Count("Page.loadEventFired");
  Json::Value navigate;
  navigate["url"] = Server().Url("/bare-echo");
  engine.Send("Page.navigate", navigate);
  engine.WaitFor("Page.loadEventFired", loads + 1);
  for (auto _ : state) {
    const int calls = engine.Count("Runtime.bindingCalled");
    Json::Value ping;
    ping["expression"] = "ping('payload')";
    engine.Send("Runtime.evaluate", ping);
    engine.WaitFor("Runtime.bindingCalled", calls + 1);
  }
}
BENCHMARK(BM_MessageRoundTripBare)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
