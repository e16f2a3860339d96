// A page with 200 images loaded with every request through OnBeforeResourceLoad, against the
// same page in a bare headless Chromium (no interception), in one run.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "include/cef_request_handler.h"
#include "libcef/threads/threads.h"
#include "network/intercepted_page.h"
#include "network/test_server.h"

namespace {

constexpr int kImages = 200;

// Serves /page?it=N with 200 images whose URLs are new in each iteration, so that none comes
// from a cache.
TestServer& Server() {
  static TestServer* server = [] {
    auto* made = new TestServer();
    // Small answers go out at once, so that the server's own waits do not hide the engine's.
    made->server().set_socket_options([](socket_t sock) {
      httplib::default_socket_options(sock);
      int on = 1;
      setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    });
    made->server().Get("/page", [](const httplib::Request& request, httplib::Response& response) {
      const std::string iteration = request.get_param_value("it");
      std::string html = "<html><body>";
      for (int i = 0; i < kImages; ++i)
        html += "<img src='/img/" + std::to_string(i) + ".png?it=" + iteration + "'>";
      response.set_content(html + "</body></html>", "text/html");
    });
    made->server().Get(R"(/img/\d+\.png)",
                       [](const httplib::Request&, httplib::Response& response) {
                         response.set_content(std::string(64, 'p'), "image/png");
                       });
    made->Start();
    return made;
  }();
  return *server;
}

// Answers every request as a lock-down handler does: one look at the URL, then on.
class ContinuingHandler : public CefClient,
                          public CefRequestHandler,
                          public CefResourceRequestHandler {
 public:
  std::atomic<int> loads{0};

  // CefClient methods:
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  // CefRequestHandler methods:
  CefRefPtr<CefResourceRequestHandler> GetResourceRequestHandler(CefRefPtr<CefBrowser>,
                                                                 CefRefPtr<CefFrame>,
                                                                 CefRefPtr<CefRequest>,
                                                                 bool,
                                                                 bool,
                                                                 const CefString&,
                                                                 bool&) override {
    return this;
  }
  // CefResourceRequestHandler methods:
  cef_return_value_t OnBeforeResourceLoad(CefRefPtr<CefBrowser>,
                                          CefRefPtr<CefFrame>,
                                          CefRefPtr<CefRequest> request,
                                          CefRefPtr<CefCallback>) override {
    ++loads;
    return request->GetURL().ToString().find("refused") == std::string::npos ? RV_CONTINUE
                                                                             : RV_CANCEL;
  }

 private:
  IMPLEMENT_REFCOUNTING(ContinuingHandler);
};

// The same page attached without any handler: Chromium as it is, or, with `fetch_only`, with
// every request paused and sent on at once from the protocol's reader thread (the engine's own
// cost of interception).
class BarePage {
 public:
  explicit BarePage(bool fetch_only) {
    std::string folder = "/tmp/network_bench_XXXXXX";
    profile_ = mkdtemp(folder.data());
    std::string error;
    cef_engine::devtools::LaunchOptions options;
    options.profile_dir = profile_;
    engine_ = cef_engine::devtools::Engine::Launch(options, nullptr, &error);
    engine_->WaitUntilReady(std::chrono::seconds(20), &error);
    auto* connection = engine_->connection();
    Json::Value target;
    target["url"] = "about:blank";
    const auto created =
        connection->SendSync("Target.createTarget", target, "", std::chrono::seconds(20));
    Json::Value attach;
    attach["targetId"] = created.result["targetId"];
    attach["flatten"] = true;
    session_ = connection->SendSync("Target.attachToTarget", attach, "", std::chrono::seconds(20))
                   .result["sessionId"]
                   .asString();
    connection->AddEventListener("Page.loadEventFired", session_,
                                 [this](const auto&) { ++loads_; });
    connection->SendSync("Page.enable", Json::Value(), session_, std::chrono::seconds(20));
    if (!fetch_only)
      return;
    connection->AddEventListener("Fetch.requestPaused", session_, [this](const auto& event) {
      Json::Value params;
      params["requestId"] = event.params["requestId"];
      engine_->connection()->Send("Fetch.continueRequest", params, session_, nullptr);
    });
    Json::Value pattern;
    pattern["urlPattern"] = "*";
    Json::Value fetch;
    fetch["patterns"].append(pattern);
    connection->SendSync("Fetch.enable", fetch, session_, std::chrono::seconds(20));
  }
  ~BarePage() {
    engine_.reset();
    std::filesystem::remove_all(profile_);
  }

  void Load(const std::string& url) {
    const int before = loads_;
    Json::Value params;
    params["url"] = url;
    engine_->connection()->SendSync("Page.navigate", params, session_, std::chrono::seconds(20));
    WaitFor([&] { return loads_ > before; });
  }

 private:
  std::string profile_;
  std::unique_ptr<cef_engine::devtools::Engine> engine_;
  std::string session_;
  std::atomic<int> loads_{0};
};

int g_iteration = 0;

std::string NextPage() {
  return Server().origin() + "/page?it=" + std::to_string(++g_iteration);
}

void LoadBare(benchmark::State& state, bool fetch_only) {
  BarePage page(fetch_only);
  page.Load(NextPage());  // warm-up
  for (auto _ : state)
    page.Load(NextPage());
  state.counters["requests"] = kImages + 1;
}

void BM_Page200Images_BareChromium(benchmark::State& state) {
  LoadBare(state, false);
}
BENCHMARK(BM_Page200Images_BareChromium)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Page200Images_EngineInterceptionOnly(benchmark::State& state) {
  LoadBare(state, true);
}
BENCHMARK(BM_Page200Images_EngineInterceptionOnly)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Page200Images_OnBeforeResourceLoad(benchmark::State& state) {
  CefRefPtr<ContinuingHandler> handler = new ContinuingHandler();
  InterceptedPage page(handler);
  page.Load(NextPage());
  for (auto _ : state)
    page.Load(NextPage());
  state.counters["handled_per_load"] =
      static_cast<double>(handler->loads) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_Page200Images_OnBeforeResourceLoad)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  cef_internal::Threads::Get().Start();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
