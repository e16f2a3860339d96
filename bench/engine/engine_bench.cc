// The engine core against bare headless Chromium driven over its pipe, in the same run: the
// load of a small page, and page messages of 1 KB to 1 MB that go to the page and come back.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "bare_chromium.h"
#include "engine/engine_test_util.h"
#include "framework_under_test.h"
#include "include/cef_process_message.h"
#include "libcef/devtools/json_reader.h"
#include "libcef/devtools/json_writer.h"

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

// Counts loads and page messages, and notes when the last message came.
class CountingClient : public CefClient, public CefLoadHandler {
 public:
  std::atomic<int> loads{0};
  std::atomic<int> messages{0};
  std::chrono::steady_clock::time_point message_time;

  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, cef_process_id_t,
                                CefRefPtr<CefProcessMessage>) override {
    message_time = std::chrono::steady_clock::now();
    ++messages;
    UiWait::Changed();
    return true;
  }
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int) override {
    if (frame->IsMain()) {
      ++loads;
      UiWait::Changed();
    }
  }

 private:
  IMPLEMENT_REFCOUNTING(CountingClient);
};

using Framework = FrameworkUnderTest<CountingClient>;

Framework& TheFramework() {
  static Framework* framework = new Framework(Server().Url("/page"));
  return *framework;
}

// A bare Chromium with one attached page; waits for events by name.
class BareEngine {
 public:
  BareEngine() {
    if (!chromium_.ok())
      return;
    chromium_.connection()->AddEventListener(
        "", chromium_.session(), [this](const devtools::Event& event) {
          std::lock_guard<std::mutex> lock(mutex_);
          if (event.method == "Runtime.bindingCalled")
            binding_payload_ = event.params["payload"].asString();
          ++counts_[event.method];
          changed_.notify_all();
        });
    chromium_.Call("Page.enable", Json::Value());
    chromium_.Call("Runtime.enable", Json::Value());
    Json::Value binding;
    binding["name"] = "pong";
    chromium_.Call("Runtime.addBinding", binding);
  }

  void Send(const std::string& method, const Json::Value& params) {
    chromium_.connection()->Send(method, params, chromium_.session(), nullptr);
  }
  int Count(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_[method];
  }
  void WaitFor(const std::string& method, int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return counts_[method] >= count; });
  }
  // The payload of the last call of the page's binding.
  std::string TakeBindingPayload() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(binding_payload_);
  }

 private:
  BareChromium chromium_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> counts_;
  std::string binding_payload_;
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
  for (auto _ : state)
    framework.Load(Server().Url("/page?" + std::to_string(++iteration)));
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

double Seconds(std::chrono::steady_clock::time_point start,
               std::chrono::steady_clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// A page message of N bytes that goes to the page and comes back, in the framework and in the
// bare engine by turns. The time of each iteration is the framework's; the counters give the
// mean round trip of each (us) and their ratio.
void BM_MessageRoundTrip(benchmark::State& state) {
  Framework& framework = TheFramework();
  BareEngine& engine = TheBareEngine();
  if (!framework.browser) {
    state.SkipWithError("the framework did not start");
    return;
  }
  const std::string payload(static_cast<size_t>(state.range(0)), 'a');
  framework.Load(Server().Url("/echo"));
  const int bare_loads = engine.Count("Page.loadEventFired");
  Json::Value navigate;
  navigate["url"] = Server().Url("/bare-echo");
  engine.Send("Page.navigate", navigate);
  engine.WaitFor("Page.loadEventFired", bare_loads + 1);

  // Each side makes its message from the text, as a client does, and has the reply when its
  // own code on the main thread can read it: the framework's handler, or the bare side once
  // it has parsed the binding's payload.
  auto framework_trip = [&] {
    const auto start = std::chrono::steady_clock::now();
    const int messages = framework.client->messages;
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("ping");
    message->GetArgumentList()->SetString(0, payload);
    framework.browser->GetMainFrame()->SendProcessMessage(PID_RENDERER, message);
    Framework::Pump([&] { return framework.client->messages > messages; });
    if (framework.client->messages == messages)
      state.SkipWithError("the framework's page did not answer");
    return Seconds(start, framework.client->message_time);
  };
  auto bare_trip = [&] {
    const auto start = std::chrono::steady_clock::now();
    const int calls = engine.Count("Runtime.bindingCalled");
    std::string expression = "ping(";
    devtools::AppendJsonString(payload, true, &expression);
    expression += ')';
    Json::Value ping;
    ping["expression"] = expression;
    engine.Send("Runtime.evaluate", ping);
    engine.WaitFor("Runtime.bindingCalled", calls + 1);
    Json::Value reply;
    if (!devtools::ReadJson(engine.TakeBindingPayload(), &reply) || !reply[0].isString())
      state.SkipWithError("the bare page's reply does not read");
    return Seconds(start, std::chrono::steady_clock::now());
  };
  framework_trip(), bare_trip();  // warm-up
  double framework_total = 0;
  double bare_total = 0;
  bool framework_first = true;
  for (auto _ : state) {
    double framework_time = 0;
    if (framework_first) {
      framework_time = framework_trip();
      bare_total += bare_trip();
    } else {
      bare_total += bare_trip();
      framework_time = framework_trip();
    }
    framework_first = !framework_first;
    framework_total += framework_time;
    state.SetIterationTime(framework_time);
  }
  const double trips = static_cast<double>(state.iterations());
  state.counters["framework_us"] = 1e6 * framework_total / trips;
  state.counters["bare_us"] = 1e6 * bare_total / trips;
  state.counters["framework_vs_bare"] = framework_total / bare_total;
}
BENCHMARK(BM_MessageRoundTrip)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
