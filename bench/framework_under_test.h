#ifndef BENCH_FRAMEWORK_UNDER_TEST_H_
#define BENCH_FRAMEWORK_UNDER_TEST_H_

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine_test_util.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_library_loader.h"

// The framework loaded and initialized once for a benchmark run, with one browser whose
// `Client` counts the main frame's loads in `loads`; its UI thread runs on the benchmark's.
template <class Client>
struct FrameworkUnderTest {
  CefScopedLibraryLoader loader;
  std::unique_ptr<engine_test::ScopedEngine> engine;
  CefRefPtr<Client> client = new Client();
  CefRefPtr<CefBrowser> browser;

  // Null `browser` when the framework did not start.
  explicit FrameworkUnderTest(const std::string& first_url) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!loader.Load(VEK_CEF_FRAMEWORK_PATH))
      return;
    engine = std::make_unique<engine_test::ScopedEngine>();
    browser = CefBrowserHost::CreateBrowserSync(CefWindowInfo(), client, first_url,
                                                CefBrowserSettings(), nullptr, nullptr);
    Pump([this] { return client->loads > 0; });
  }

  // Loads `url` in the main frame and waits for its load end.
  void Load(const std::string& url) {
    const int before = client->loads;
    browser->GetMainFrame()->LoadURL(url);
    Pump([&] { return client->loads > before; });
  }

  // Runs the UI thread's work, without sleeping, until `done` holds (a minute at most).
  static void Pump(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      CefDoMessageLoopWork();
  }
};

#endif  // BENCH_FRAMEWORK_UNDER_TEST_H_
