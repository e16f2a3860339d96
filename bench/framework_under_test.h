#ifndef BENCH_FRAMEWORK_UNDER_TEST_H_
#define BENCH_FRAMEWORK_UNDER_TEST_H_

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine_test_util.h"
#include "include/base/cef_bind.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_library_loader.h"

// The benchmark's waits on the UI thread: the loop runs, asleep while it has nothing to do as an
// application's is, until what it waits for has come. One guard task at a time ends a wait
// that lasts a minute, so that a wait posts nothing an application's loop would not see.
class UiWait {
 public:
  // Runs the loop until `done` holds (a minute at most).
  static void Until(const std::function<bool()>& done) {
    if (done())
      return;
    waiting_ = &done;
    deadline_ = Clock::now() + kLongest;
    if (!guard_posted_)
      PostGuard(kLongest);
    CefRunMessageLoop();
    waiting_ = nullptr;
  }

  // UI thread: what Until() waits for may have come.
  static void Changed() {
    if (waiting_ && (*waiting_)()) {
      waiting_ = nullptr;
      CefQuitMessageLoop();
    }
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kLongest{60 * 1000};

  static void PostGuard(std::chrono::milliseconds delay) {
    guard_posted_ = true;
    CefPostDelayedTask(TID_UI, base::BindOnce(&Guard), delay.count());
  }

  // Ends the wait under way once it has lasted too long; while it has not, comes back then.
  static void Guard() {
    guard_posted_ = false;
    if (!waiting_)
      return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() > 0) {
      PostGuard(left);
      return;
    }
    waiting_ = nullptr;
    CefQuitMessageLoop();
  }

  static inline const std::function<bool()>* waiting_ = nullptr;
  static inline Clock::time_point deadline_;
  static inline bool guard_posted_ = false;
};

// The framework loaded and initialized once for a benchmark run, with one browser whose
// `Client` counts the main frame's loads in `loads` and calls UiWait::Changed() after each; its
// UI thread runs on the benchmark's.
template <class Client>
struct FrameworkUnderTest {
  CefScopedLibraryLoader loader;
  std::unique_ptr<engine_test::ScopedEngine> engine;
  CefRefPtr<Client> client = new Client();
  CefRefPtr<CefBrowser> browser;

  // Null `browser` when the framework did not start.
  explicit FrameworkUnderTest(const std::string& first_url,
                              const CefWindowInfo& window_info = CefWindowInfo()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!loader.Load(VEK_CEF_FRAMEWORK_PATH))
      return;
    engine = std::make_unique<engine_test::ScopedEngine>();
    browser = CefBrowserHost::CreateBrowserSync(window_info, client, first_url,
                                                CefBrowserSettings(), nullptr, nullptr);
    if (browser)
      Pump([this] { return client->loads > 0; });
  }

  // Loads `url` in the main frame and waits for its load end.
  void Load(const std::string& url) {
    const int before = client->loads;
    browser->GetMainFrame()->LoadURL(url);
    Pump([&] { return client->loads > before; });
  }

  static void Pump(const std::function<bool()>& done) { UiWait::Until(done); }
};

#endif  // BENCH_FRAMEWORK_UNDER_TEST_H_
