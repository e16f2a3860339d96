// A page with N images from a fast local server, loaded load by load in turn by three engines
// in one run: bare headless Chromium (no interception), Chromium with every request paused and
// sent on at once from the protocol's reader thread (the engine's own cost of interception), and
// the framework's browser, set up as the browser sets up its pages, with every request through
// OnBeforeResourceLoad. All three pages have one viewport, whose size decides how the engine
// orders and paces the images' requests, and none is painted for anyone: the framework's
// browser is a hidden windowless one. Each run prints the times of all three and their ratios.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "bare_chromium.h"
#include "framework_under_test.h"
#include "include/cef_render_handler.h"
#include "include/cef_request_handler.h"

namespace {

namespace devtools = cef_engine::devtools;
using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 600;

// Serves /page?n=N&it=I with N images whose URLs are new in each load, so that none comes from
// a cache. Small answers go out at once, so that the server's own waits do not hide the
// engines'.
class FastServer {
 public:
  FastServer() {
    // A thread for every connection of the three engines at once: an idle keep-alive
    // connection holds its thread, and the default pool is smaller than their connections.
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_.set_socket_options([](socket_t sock) {
      httplib::default_socket_options(sock);
      int on = 1;
      setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    });
    server_.Get("/page", [](const httplib::Request& request, httplib::Response& response) {
      const int images = std::stoi(request.get_param_value("n"));
      const std::string query = "?it=" + request.get_param_value("it");
      std::string html = "<html><body>";
      for (int i = 0; i < images; ++i)
        html += "<img src='/img/" + std::to_string(i) + ".png" + query + "'>";
      response.set_content(html + "</body></html>", "text/html");
    });
    server_.Get(R"(/img/\d+\.png)", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(64, 'p'), "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FastServer() {
    server_.stop();
    thread_.join();
  }

  std::string PageUrl(int images, int load) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/page?n=" + std::to_string(images) +
           "&it=" + std::to_string(load);
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

FastServer& Server() {
  static FastServer* server = new FastServer();
  return *server;
}

// A Chromium of its own with one attached page, driven over its pipe; with `fetch_only`, every
// request is paused and sent on at once from the reader thread.
class BarePage {
 public:
  explicit BarePage(bool fetch_only) {
    if (!chromium_.ok())
      return;
    devtools::Connection* connection = chromium_.connection();
    const std::string& session = chromium_.session();
    connection->AddEventListener("Page.frameStoppedLoading", session,
                                 [this](const devtools::Event& event) {
                                   if (event.params["frameId"].asString() == chromium_.target_id())
                                     Count();
                                 });
    chromium_.Call("Page.enable", Json::Value());
    // The viewport the framework gives its page, the same way.
    Json::Value metrics;
    metrics["width"] = kViewWidth;
    metrics["height"] = kViewHeight;
    metrics["deviceScaleFactor"] = 1;
    metrics["mobile"] = false;
    chromium_.Call("Emulation.setDeviceMetricsOverride", metrics);
    if (fetch_only) {
      connection->AddEventListener("Fetch.requestPaused", session,
                                   [connection, session](const devtools::Event& event) {
                                     Json::Value params;
                                     params["requestId"] = event.params["requestId"];
                                     connection->Send("Fetch.continueRequest", params, session,
                                                      nullptr);
                                   });
      Json::Value fetch;
      fetch["patterns"][0]["urlPattern"] = "*";
      chromium_.Call("Fetch.enable", fetch);
    }
  }

  bool ok() const { return chromium_.ok(); }

  void Load(const std::string& url) {
    std::unique_lock<std::mutex> lock(mutex_);
    const int before = loads_;
    Json::Value params;
    params["url"] = url;
    chromium_.connection()->Send("Page.navigate", params, chromium_.session(), nullptr);
    loaded_.wait_for(lock, kPatience, [&] { return loads_ > before; });
  }

 private:
  void Count() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++loads_;
    }
    loaded_.notify_all();
  }

  BareChromium chromium_;
  std::mutex mutex_;
  std::condition_variable loaded_;
  int loads_ = 0;
};

// Answers every request as a lock-down handler does (one look at the URL, then on) and counts
// the main frame's loads.
class CheckingClient : public CefClient,
                       public CefLoadHandler,
                       public CefRenderHandler,
                       public CefRequestHandler,
                       public CefResourceRequestHandler {
 public:
  std::atomic<int> loads{0};
  std::atomic<int> checked{0};

  // CefClient methods:
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  // CefLoadHandler methods:
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, int) override {
    if (frame->IsMain()) {
      ++loads;
      UiWait::Changed();
    }
  }
  // CefRenderHandler methods:
  void GetViewRect(CefRefPtr<CefBrowser>, CefRect& rect) override {
    rect = CefRect(0, 0, kViewWidth, kViewHeight);
  }
  void OnPaint(CefRefPtr<CefBrowser>,
               cef_paint_element_type_t,
               const RectList&,
               const void*,
               int,
               int) override {}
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
    ++checked;
    return request->GetURL().ToString().find("refused") == std::string::npos ? RV_CONTINUE
                                                                             : RV_CANCEL;
  }

 private:
  IMPLEMENT_REFCOUNTING(CheckingClient);
};

CefWindowInfo Windowless() {
  CefWindowInfo info;
  info.SetAsWindowless(nullptr);
  return info;
}

struct Engines {
  Engines() {
    if (framework.browser)
      framework.browser->GetHost()->WasHidden(true);
  }

  FrameworkUnderTest<CheckingClient> framework{"about:blank", Windowless()};
  BarePage bare{false};
  BarePage fetch_only{true};
};

Engines& TheEngines() {
  static Engines* engines = new Engines();
  return *engines;
}

double Seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int g_load = 0;

// The time of each iteration is the browser's load; the counters give the mean load of each
// engine (ms) and the ratios. The engines take turns in a rotating order.
void BM_PageWithImages(benchmark::State& state) {
  Engines& engines = TheEngines();
  if (!engines.framework.browser || !engines.bare.ok() || !engines.fetch_only.ok()) {
    state.SkipWithError("an engine did not start");
    return;
  }
  const int images = static_cast<int>(state.range(0));
  auto bare = [&] { engines.bare.Load(Server().PageUrl(images, ++g_load)); };
  auto fetch_only = [&] { engines.fetch_only.Load(Server().PageUrl(images, ++g_load)); };
  auto browser = [&] { engines.framework.Load(Server().PageUrl(images, ++g_load)); };
  bare(), fetch_only(), browser();  // warm-up
  const int checked_before = engines.framework.client->checked;
  double total[3] = {0, 0, 0};
  int turn = 0;
  for (auto _ : state) {
    double browser_time = 0;
    for (int i = 0; i < 3; ++i) {
      const int which = (turn + i) % 3;
      const double time = Seconds(which == 0 ? std::function<void()>(bare)
                                  : which == 1 ? std::function<void()>(fetch_only)
                                               : std::function<void()>(browser));
      total[which] += time;
      if (which == 2)
        browser_time = time;
    }
    ++turn;
    state.SetIterationTime(browser_time);
  }
  const double loads = static_cast<double>(state.iterations());
  state.counters["bare_ms"] = 1000 * total[0] / loads;
  state.counters["engine_ms"] = 1000 * total[1] / loads;
  state.counters["browser_ms"] = 1000 * total[2] / loads;
  state.counters["engine_vs_bare"] = total[1] / total[0];
  state.counters["browser_vs_bare"] = total[2] / total[0];
  state.counters["browser_vs_engine"] = total[2] / total[1];
  state.counters["checked_per_load"] = (engines.framework.client->checked - checked_before) / loads;
}
BENCHMARK(BM_PageWithImages)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
