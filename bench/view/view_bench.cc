// The browser view against bare headless Chromium driven over the pipe, in the same run:
// start-up to the first painted frame, frames per second of a full-window animation (also
// painted off-screen through OpenGL), and the time from a key to the page's keydown handler.
// Runs on an X server of its own (Xvfb) for OpenGL.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "browser/osr_renderer.h"
#include "engine/engine_test_util.h"
#include "include/cef_keyboard_handler.h"
#include "include/wrapper/cef_library_loader.h"
#include "libcef/devtools/connection.h"
#include "libcef/view/browser_view.h"
#include "libcef/view/screencast.h"
#include "platform/image.h"
#include "platform/layer.h"
#include "platform/opengl_view.h"
#include "platform/run_loop.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "support/x_server.h"
#include "view/test_client.h"
#include "view/view_test_support.h"

namespace cef_internal {
namespace {

using cef_engine::devtools::Event;
using Clock = std::chrono::steady_clock;
using testing::PageEngine;
using testing::RunUntil;
using testing::TestBrowser;
using testing::TestClient;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The background of kColourPage as 0xRRGGBB: rgb(200,30,40) is c8, 1e, 28. The two must change
// together, or the start-up benchmarks wait for a colour that is not painted.
constexpr uint32_t kPageColour = 0xc81e28;
// How long MeasureFps counts frames in one iteration.
constexpr double kFpsSeconds = 3;

const char kColourPage[] = "<body style='margin:0;background:rgb(200,30,40)'></body>";
// Red steps by one on each animation frame and wraps from 255 to 0, so each frame differs from the
// one before over the whole window and has to be painted anew.
const char kAnimationPage[] =
    "<body style='margin:0'><script>let f=0;(function step(){document.body.style.background="
    "'rgb('+(f++%256)+',80,120)';requestAnimationFrame(step)})()</script></body>";
// The page calls the binding that CountKeydowns adds, so that must be in place before a key is
// sent.
const char kKeyPage[] =
    "<body><script>addEventListener('keydown',e=>keySeen(e.key))</script></body>";

// Starts from an object value, so an empty list gives {} and not null. A name given twice keeps
// its last value.
Json::Value Params(std::initializer_list<std::pair<const char*, Json::Value>> members) {
  Json::Value params(Json::objectValue);
  for (const auto& [name, value] : members)
    params[name] = value;
  return params;
}

// Looks at the centre pixel alone, (640, 400) in a full frame. The match is near and not exact
// because the bare screencast asks for JPEG, which does not keep colours exactly.
bool IsPageColour(const platform::Image& frame) {
  return testing::IsNearColour(frame.PixelAt(frame.Width() / 2, frame.Height() / 2), kPageColour);
}

// Starts `engine`; false after telling `state` why when it cannot.
bool StartEngine(benchmark::State& state, PageEngine& engine) {
  // On false the caller has to return at once: SkipWithError marks the run as failed but does not
  // leave the benchmark function.
  std::string error;
  if (engine.Start(&error))
    return true;
  state.SkipWithError(error.c_str());
  return false;
}

// Reads a steady clock, so a change of the system time cannot bend a measurement.
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// What bare Chromium needs to stream a page: its size and a screencast whose frames are
// acknowledged; `on_frame` gets each frame's data on the reader thread.
void StartBareScreencast(PageEngine& engine, std::function<void(const std::string&)> on_frame) {
  cef_engine::devtools::Connection* connection = engine.connection();
  // The listener is added before the screencast starts, so that the first frame is not missed.
  connection->AddEventListener(
      "Page.screencastFrame", engine.session_id(), [connection, on_frame](const Event& event) {
        // Chromium holds back further frames while earlier ones are unacknowledged. The answer
        // goes out before on_frame runs, so time spent decoding does not delay it. The sessionId
        // inside the params belongs to the screencast frame; event.session_id names the session
        // the command is sent to.
        connection->Send("Page.screencastFrameAck",
                         Params({{"sessionId", event.params["sessionId"]}}), event.session_id,
                         nullptr);
        on_frame(event.params["data"].asString());
      });
  // The size is fixed before the stream starts. With a scale factor of 1 a frame pixel is a page
  // pixel, which makes the work comparable to the 1280x800 view.
  engine.Call("Emulation.setDeviceMetricsOverride",
              Params({{"width", kWidth}, {"height", kHeight}, {"deviceScaleFactor", 1},
                      {"mobile", false}}));
  engine.Call("Page.startScreencast", Params({{"format", "jpeg"}, {"quality", 90}}));
}

// A browser view that counts the frames it shows.
class CountingBrowserView : public BrowserView {
 public:
  using BrowserView::BrowserView;
  int frames = 0;

 protected:
  // The base class shows the frame first, so a frame counts only once that work is done.
  void OnFrame(const platform::Image& frame) override {
    BrowserView::OnFrame(frame);
    ++frames;
  }
};

// A 1280x800 window whose browser view shows the engine's page.
struct ViewHarness {
  // The view is made last because it takes pointers to both the browser and the window's content
  // view. AttachTo then gives the browser its view, so a harness is ready for navigation once it
  // is constructed.
  explicit ViewHarness(PageEngine& engine, CefRefPtr<CefClient> client = new TestClient())
      : browser(&engine, client),
        window(platform::Window::Create({0, 0, kWidth, kHeight},
                                        platform::kWindowStyleMaskBorderless)) {
    window->MakeKeyAndOrderFront();
    view = std::make_unique<CountingBrowserView>(&browser, window->ContentView(),
                                                 CefRect(0, 0, kWidth, kHeight));
    browser.AttachTo(view.get());
  }
  ~ViewHarness() {
    // The view goes before the window is closed and before the browser member is destroyed, since
    // it was built on pointers to both.
    view.reset();
    window->Close();
  }

  TestBrowser browser;
  std::shared_ptr<platform::Window> window;
  std::unique_ptr<CountingBrowserView> view;
};

void BM_StartupToFirstFrame_BareChromium(benchmark::State& state) {
  for (auto _ : state) {
    // A new engine for each iteration, so that each one measures a full start and not a warm
    // browser.
    PageEngine engine;
    engine.AddPage("/colour", kColourPage);
    // Atomic because the reader thread sets it while the main thread polls it.
    std::atomic<bool> painted{false};
    const Clock::time_point start = Clock::now();
    if (!StartEngine(state, engine))
      return;
    StartBareScreencast(engine, [&painted](const std::string& data) {
      // The screencast runs before the navigation, so frames of the blank page can come first. The
      // colour check passes over them and the clock stops only at the wanted page.
      if (IsPageColour(Screencast::DecodeFrame(data)))
        painted = true;
    });
    engine.Call("Page.navigate", Params({{"url", engine.UrlOf("/colour")}}));
    RunUntil([&] { return painted.load(); });
    // With manual time only this value is reported. Shutting the engine down at the end of the
    // iteration is left out.
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_StartupToFirstFrame_BareChromium)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes the same steps as the bare variant with the harness in place of the raw screencast, so the
// difference between the two is the cost of the window and the view.
void BM_StartupToFirstFrame_BrowserView(benchmark::State& state) {
  for (auto _ : state) {
    PageEngine engine;
    engine.AddPage("/colour", kColourPage);
    const Clock::time_point start = Clock::now();
    if (!StartEngine(state, engine))
      return;
    ViewHarness harness(engine);
    engine.Call("Page.navigate", Params({{"url", engine.UrlOf("/colour")}}));
    // Polls what the layer holds, so the time ends when the page's colour has arrived there and
    // not when the engine has sent it.
    RunUntil([&] { return IsPageColour(harness.view->view()->GetLayer()->Contents()); });
    state.SetIterationTime(Seconds(start));
  }
}
BENCHMARK(BM_StartupToFirstFrame_BrowserView)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs the main loop for a while and reports the frames `frames()` counted per second.
void MeasureFps(benchmark::State& state, const std::function<int()>& frames) {
  for (auto _ : state) {
    // Frames from before the measurement, such as those of the page load, are subtracted.
    const int first = frames();
    const Clock::time_point start = Clock::now();
    // The condition turns true after 3 s and the limit is 4 s, so normally the condition ends the
    // run.
    RunUntil([&] { return Seconds(start) >= kFpsSeconds; }, kFpsSeconds + 1);
    // Divides by the time that really passed, as the loop may overrun: 186 frames in 3.1 s give
    // 60. The counter is overwritten by each iteration, so callers ask for one.
    state.counters["fps"] = (frames() - first) / Seconds(start);
  }
}

// The same through the framework, as the product starts: CefInitialize, then a browser made a
// child of a window's content.
void BM_StartupToFirstFrame_Framework(benchmark::State& state) {
  // The page server and the client outlast the iterations; the engine and the window are made anew
  // in each.
  engine_test::TestServer server;
  server.AddPage("/colour", kColourPage);
  CefRefPtr<engine_test::RecordingClient> client = new engine_test::RecordingClient();
  for (auto _ : state) {
    auto window = platform::Window::Create({0, 0, kWidth, kHeight},
                                           platform::kWindowStyleMaskBorderless);
    window->MakeKeyAndOrderFront();
    // The window is already up here, so the time covers starting the framework, creating the
    // browser and painting the page.
    const Clock::time_point start = Clock::now();
    engine_test::ScopedEngine engine;
    CefWindowInfo window_info;
    window_info.SetAsChild(window->ContentView(), CefRect(0, 0, kWidth, kHeight));
    // The browser reference is declared after the engine, so it is released before the engine is
    // torn down. CEF wants no browser references left when it shuts down.
    CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
        window_info, client, server.Url("/colour"), CefBrowserSettings(), nullptr, nullptr);
    if (!engine.initialized() || !browser) {
      state.SkipWithError("The framework did not start a browser");
      return;
    }
    // On this platform the window handle is a pointer to the browser's view, whose layer is polled
    // as in the view benchmark.
    auto* view = static_cast<platform::View*>(browser->GetHost()->GetWindowHandle());
    engine_test::RunUntil([&] { return IsPageColour(view->GetLayer()->Contents()); });
    state.SetIterationTime(Seconds(start));
    // Browsers are closed while the engine still runs and their parent window still exists.
    engine_test::CloseAll(client);
    window->Close();
  }
}
BENCHMARK(BM_StartupToFirstFrame_Framework)
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AnimationFps_BareChromium(benchmark::State& state) {
  PageEngine engine;
  engine.AddPage("/animation", kAnimationPage);
  if (!StartEngine(state, engine))
    return;
  std::atomic<int> frames{0};
  // Frames are counted on the reader thread without being decoded, so this is the rate at which
  // Chromium delivers them.
  StartBareScreencast(engine, [&frames](const std::string&) { ++frames; });
  engine.Navigate("/animation");
  MeasureFps(state, [&] { return frames.load(); });
}
BENCHMARK(BM_AnimationFps_BareChromium)->Iterations(1)->Unit(benchmark::kSecond);

void BM_AnimationFps_BrowserView(benchmark::State& state) {
  PageEngine engine;
  engine.AddPage("/animation", kAnimationPage);
  if (!StartEngine(state, engine))
    return;
  ViewHarness harness(engine);
  engine.Navigate("/animation");
  // This count rises only after the view has handled a frame, so unlike the bare variant it
  // includes the view's own work.
  MeasureFps(state, [&] { return harness.view->frames; });
}
BENCHMARK(BM_AnimationFps_BrowserView)->Iterations(1)->Unit(benchmark::kSecond);

// Paints each frame of a windowless browser as the off-screen window does: into the
// renderer's texture, drawn and flushed in an OpenGL view.
class PaintingRenderHandler : public CefRenderHandler {
 public:
  // Keeps a reference only: the view must outlive the handler's last paint.
  explicit PaintingRenderHandler(platform::OpenGLView& view) : view_(view) {}

  // Tells CEF the size to render at, the same as the frame of the OpenGL view it is painted into.
  void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override {
    rect = CefRect(0, 0, kWidth, kHeight);
  }
  void OnPaint(CefRefPtr<CefBrowser> browser,
               cef_paint_element_type_t type,
               const RectList& dirty_rects,
               const void* buffer,
               int width,
               int height) override {
    const Clock::time_point start = Clock::now();
    // The renderer's OpenGL calls go to the current context, so without one the frame is neither
    // drawn nor counted, and its time is not added.
    if (!view_.GetOpenGLContext()->MakeCurrentContext())
      return;
    renderer_.OnPaint(browser, type, dirty_rects, buffer, width, height);
    renderer_.Render();
    platform::OpenGLContext::ClearCurrentContext();
    view_.GetOpenGLContext()->FlushBuffer();
    ++frames;
    // Covers the whole paint, from making the context current to the flush.
    painting_seconds += Seconds(start);
  }

  int frames = 0;
  // The sum over all paints; the benchmark divides it by frames, so 0.6 s over 300 frames shows as
  // 2 ms per paint.
  double painting_seconds = 0;

 private:
  platform::OpenGLView& view_;
  client::OsrRenderer renderer_{client::OsrRendererSettings{}};

  IMPLEMENT_REFCOUNTING(PaintingRenderHandler);
};

// Adds a render handler to the recording client, which CloseAll needs. CEF hands the pixels of a
// windowless browser to this handler.
class PaintingClient : public engine_test::RecordingClient {
 public:
  explicit PaintingClient(CefRefPtr<PaintingRenderHandler> painter) : painter_(painter) {}
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return painter_; }

 private:
  CefRefPtr<PaintingRenderHandler> painter_;
};

// The animation in a windowless browser of the framework, each frame painted through OpenGL.
void BM_AnimationFps_OffScreen(benchmark::State& state) {
  engine_test::TestServer server;
  server.AddPage("/animation", kAnimationPage);
  auto window =
      platform::Window::Create({0, 0, kWidth, kHeight}, platform::kWindowStyleMaskBorderless);
  window->MakeKeyAndOrderFront();
  auto view = std::make_shared<platform::OpenGLView>(platform::Rect{0, 0, kWidth, kHeight},
                                                     platform::OpenGLPixelFormat{true, 32});
  window->ContentView()->AddSubview(view);
  CefRefPtr<PaintingRenderHandler> painter = new PaintingRenderHandler(*view);
  CefRefPtr<PaintingClient> client = new PaintingClient(painter);
  {
    CefSettings settings;
    // Has to be set before the framework starts; windowless browsers depend on it.
    settings.windowless_rendering_enabled = true;
    // The inner scope ends the engine before the window is closed, so the view being painted into
    // is still there while the browser lives.
    engine_test::ScopedEngine engine(settings);
    CefWindowInfo window_info;
    window_info.SetAsWindowless(view.get());
    CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
        window_info, client, server.Url("/animation"), CefBrowserSettings(), nullptr, nullptr);
    if (!engine.initialized() || !browser) {
      state.SkipWithError("The framework did not start a browser");
      return;
    }
    // Waits for a first paint so that start-up does not lower the frame rate. It also means frames
    // is above zero in the division below.
    if (engine_test::RunUntil([&] { return painter->frames > 0; })) {
      MeasureFps(state, [&] { return painter->frames; });
      state.counters["ms_per_paint"] = 1000 * painter->painting_seconds / painter->frames;
    } else {
      state.SkipWithError("No frame was painted");
    }
    engine_test::CloseAll(client);
  }
  window->Close();
}
BENCHMARK(BM_AnimationFps_OffScreen)->Iterations(1)->Unit(benchmark::kSecond);

// Counts the page's keydown handler calls (the binding "keySeen").
std::shared_ptr<std::atomic<int>> CountKeydowns(PageEngine& engine) {
  // Shared with the listener, which may still be called after the caller has let go of its
  // reference.
  auto seen = std::make_shared<std::atomic<int>>(0);
  engine.Call("Runtime.enable", Json::Value());
  // Both benchmarks call this before they navigate, so the binding exists when the page loads.
  engine.Call("Runtime.addBinding", Params({{"name", "keySeen"}}));
  engine.connection()->AddEventListener("Runtime.bindingCalled", engine.session_id(),
                                        [seen](const Event&) { ++*seen; });
  return seen;
}

// Waits, without running the main loop, until `count` is past `before` (at most 10 s), so
// that the wait adds no loop latency.
void SpinUntilPast(const std::atomic<int>& count, int before) {
  // Progress comes from another thread raising the count. If nothing comes, the loop gives up
  // after 10 s without an error, and that wait becomes the iteration's time.
  const Clock::time_point start = Clock::now();
  while (count <= before && Seconds(start) < 10)
    std::this_thread::yield();
}

// Lets every key through, as the product's filter does for plain letters.
class PassingKeyboardHandler : public CefKeyboardHandler {
  // Nothing is overridden: the base class answers that a key was not handled, and CEF then passes
  // it on to the page.
  IMPLEMENT_REFCOUNTING(PassingKeyboardHandler);
};

void BM_KeyToKeydownHandler_BareChromium(benchmark::State& state) {
  PageEngine engine;
  engine.AddPage("/keys", kKeyPage);
  if (!StartEngine(state, engine))
    return;
  std::shared_ptr<std::atomic<int>> seen = CountKeydowns(engine);
  engine.Navigate("/keys");
  // Built once outside the loop, so that making the JSON is not timed. 65 is the Windows key code
  // of A, and the text makes it a key that types.
  const Json::Value key = Params({{"type", "keyDown"}, {"key", "a"}, {"code", "KeyA"},
                                  {"windowsVirtualKeyCode", 65}, {"text", "a"}});
  for (auto _ : state) {
    const int before = *seen;
    const Clock::time_point start = Clock::now();
    // Sent without a callback: the time ends at the page's call of keySeen, not at the command's
    // reply. It therefore includes the way back of the binding event.
    engine.connection()->Send("Input.dispatchKeyEvent", key, engine.session_id(), nullptr);
    SpinUntilPast(*seen, before);
    state.SetIterationTime(Seconds(start));
    // The release comes after the time is taken, so it is not measured.
    engine.Call("Input.dispatchKeyEvent",
                Params({{"type", "keyUp"}, {"key", "a"}, {"code", "KeyA"},
                        {"windowsVirtualKeyCode", 65}}));
  }
}
BENCHMARK(BM_KeyToKeydownHandler_BareChromium)
    ->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_KeyToKeydownHandler_BrowserView(benchmark::State& state) {
  PageEngine engine;
  engine.AddPage("/keys", kKeyPage);
  if (!StartEngine(state, engine))
    return;
  CefRefPtr<TestClient> client = new TestClient();
  // Set before the harness hands the client to the browser.
  client->keyboard = new PassingKeyboardHandler();
  ViewHarness harness(engine, client);
  std::shared_ptr<std::atomic<int>> seen = CountKeydowns(engine);
  engine.Navigate("/keys");
  // Key events go to the focused view, so without this the page would see none.
  harness.view->SetFocus(true);
  for (auto _ : state) {
    const int before = *seen;
    const Clock::time_point start = Clock::now();
    // The main loop stands still during the wait that follows, so the key has to be on its way to
    // the engine when SendKey returns.
    platform::testing::SendKey(*harness.window, "a", platform::testing::KeyAction::kPress);
    SpinUntilPast(*seen, before);
    state.SetIterationTime(Seconds(start));
    platform::testing::SendKey(*harness.window, "a", platform::testing::KeyAction::kRelease);
  }
}
BENCHMARK(BM_KeyToKeydownHandler_BrowserView)
    ->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cef_internal

int main(int argc, char** argv) {
  // Lives until main returns, so it outlasts each window. The screen is exactly as large as the
  // benchmark windows, with 24-bit colour.
  x11_test::XServer x_server("1280x800x24", true);
  if (x_server.display().empty())
    return 1;
  // Both variables are set before a window is made, as Qt picks its platform and display when it
  // starts.
  setenv("DISPLAY", x_server.display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // The framework has to be loaded before the first CEF call. It is declared after the X server
  // and so is unloaded before the server stops.
  CefScopedLibraryLoader framework;
  if (!framework.Load(VEK_CEF_FRAMEWORK_PATH))
    return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
