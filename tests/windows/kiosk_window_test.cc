#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/root_window_manager.h"
#include "common/main_message_loop_std.h"
#include "mac/VekTessary/Source/client_app_delegate.h"
#include "platform/application.h"
#include "platform/main_thread.h"
#include "platform/screen.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"
#include "shared/vek_configuration.h"
#include "tests/windows/engine_runtime.h"
#include "tests/windows/kiosk_page.h"
#include "tests/windows/window_test_support.h"

namespace {

constexpr int kPollMs = 50;
constexpr int kPolls = 1200;  // a minute

struct StartCase {
  const char* name;
  std::vector<const char*> switches;
  // What the loader URL gets behind it as the browser shows it; the "preview" parameter the
  // server sees (none when null).
  std::string url_suffix;
  const char* preview;
};

// The page's red, give or take what the frames' compression changes.
bool IsRed(uint32_t argb) {
  return (argb >> 16 & 0xFF) > 0xE0 && (argb >> 8 & 0xFF) < 0x20 && (argb & 0xFF) < 0x20;
}

// The first window of the browser process against the real engine and a local test engine,
// opened and closed as the application object and its delegate do it.
class KioskWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(EngineRuntime::Start()); }
  static void TearDownTestSuite() { EngineRuntime::Stop(); }

  explicit KioskWindowTest(const std::vector<const char*>& switches = {})
      : context_(MakeCommandLine({})) {
    std::vector<const char*> argv = {"VEK TESSARY"};
    argv.insert(argv.end(), switches.begin(), switches.end());
    CefCommandLine::GetGlobalCommandLine()->InitFromArgv(int(argv.size()), argv.data());
    VekConfiguration::get()->SetStringConfig("toolkitUrl", loader_url_);
    context_.manager = &manager_;
  }

  ~KioskWindowTest() override {
    context_.manager = nullptr;
    platform::Application::Shared()->SetDelegate(nullptr);
    platform::Application::Shared()->SetPresentationOptions(platform::kPresentationDefault);
  }

  // Calls `step` on the main loop every kPollMs until it answers true or the polls run out.
  void Poll(std::function<bool()> step, int polls_left = kPolls) {
    if (step())
      return;
    if (polls_left == 0) {
      timed_out_ = true;
      manager_.CloseAllWindows(true);
      message_loop_.Quit();
      return;
    }
    platform::PostDelayedToMainThread(
        [this, step = std::move(step), polls_left] { Poll(step, polls_left - 1); }, kPollMs);
  }

  // Runs the main loop until the window manager ends it, or at most a minute.
  void RunMainLoop() {
    auto running = std::make_shared<bool>(true);
    platform::PostDelayedToMainThread(
        [this, running] {
          if (!*running)
            return;
          timed_out_ = true;
          message_loop_.Quit();
        },
        kPollMs * kPolls);
    message_loop_.Run();
    *running = false;
  }

  e2e::LocalServer server_;
  const std::string loader_url_ = ServeKioskPage(server_);
  client::MainMessageLoopStd message_loop_;
  TestMainContext context_;
  client::RootWindowManager manager_{true};
  ClientAppDelegate app_delegate_{false};
  bool timed_out_ = false;
};

class StartUrlTest : public KioskWindowTest, public testing::WithParamInterface<StartCase> {
 protected:
  StartUrlTest() : KioskWindowTest(GetParam().switches) {}
};

TEST_P(StartUrlTest, FirstWindowShowsTheLoaderOverTheMainScreenUntilTheTerminationRequest) {
  const std::string expected_url = loader_url_ + GetParam().url_suffix;
  std::string title;
  std::string shown_url;
  uint32_t center_pixel = 0;
  bool in_kiosk_presentation = false;
  std::shared_ptr<platform::Window> closed_window;
  bool visible_after_request = false;
  platform::Window* browser_window = nullptr;

  EXPECT_EQ(app_delegate_.getActiveBrowserNSWindow(), nullptr);
  app_delegate_.createApplication(nullptr);
  Poll([&] {
    scoped_refptr<client::RootWindow> root_window = manager_.GetActiveRootWindow();
    CefRefPtr<CefBrowser> browser = manager_.GetActiveBrowser();
    platform::Window* window = root_window ? PlatformWindow(*root_window) : nullptr;
    if (!window || !browser)
      return false;
    title = window->Title();
    shown_url = browser->GetMainFrame() ? browser->GetMainFrame()->GetURL().ToString() : "";
    if (title != "Kiosk page")
      return false;
    const platform::Image shot = platform::testing::CaptureWindow(*window);
    center_pixel = shot.PixelAt(shot.Width() / 2, shot.Height() / 2);
    if (!IsRed(center_pixel))
      return false;
    in_kiosk_presentation =
        window->ContentView()->IsInFullScreenMode() &&
        window->ContentRect() == platform::Screen::Main()->Frame() &&
        (platform::Application::Shared()->PresentationOptions() & 58) == 58;
    // The termination request: every window is closed without force, so the page is asked
    // first and the window stays until the browser's close brings the second pass.
    browser_window = app_delegate_.getActiveBrowserNSWindow();
    closed_window = window->shared_from_this();
    app_delegate_.tryToTerminateApplication(platform::Application::Shared());
    visible_after_request = closed_window->IsVisible();
    return true;
  });
  // The window manager ends the loop once the window and its browser are gone.
  RunMainLoop();

  ASSERT_FALSE(timed_out_) << "title " << title << ", URL " << shown_url << ", pixel "
                           << std::hex << center_pixel;
  EXPECT_EQ(shown_url, expected_url);
  EXPECT_TRUE(LoaderRequested(server_, GetParam().preview));
  EXPECT_TRUE(in_kiosk_presentation);
  EXPECT_TRUE(visible_after_request);
  EXPECT_EQ(browser_window, closed_window.get());
  EXPECT_FALSE(closed_window->IsVisible());
  EXPECT_EQ(closed_window->Delegate(), nullptr);
  EXPECT_EQ(manager_.GetActiveRootWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    StartUrls,
    StartUrlTest,
    testing::Values(
        StartCase{"Plain", {}, "", nullptr},
        StartCase{"Readiness", {"--vek-readiness"}, "#readiness-check", nullptr},
        StartCase{"JsonPreview", {"--vek-json-preview=abc"}, "?preview=abc", "abc"}),
    CaseName<StartCase>);

TEST_F(KioskWindowTest, ForcedCloseTakesTheBrowserAlongAndEndsTheLoop) {
  app_delegate_.createApplication(nullptr);
  Poll([this] {
    if (server_.Reports("loaded").empty())
      return false;
    manager_.CloseAllWindows(true);
    return true;
  });
  RunMainLoop();

  ASSERT_FALSE(timed_out_);
  EXPECT_EQ(manager_.GetActiveBrowser(), nullptr);
}

}  // namespace
