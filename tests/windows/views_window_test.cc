// Views windows of the window manager against the real engine and a local test engine: the
// toolbar, the location bar under the lock-down, the Tests menu, dialogs and closing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/root_window_manager.h"
#include "browser/root_window_views.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_textfield.h"
#include "platform/application.h"
#include "platform/run_loop.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"
#include "tests/windows/engine_runtime.h"
#include "tests/windows/kiosk_page.h"
#include "tests/windows/window_test_support.h"

namespace {

constexpr char kBadUrlError[] = "client_bad_url";

// A green 16 x 16 PNG.
constexpr char kIconPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10"
    "\x00\x00\x00\x10\x08\x02\x00\x00\x00\x90\x91\x68\x36\x00\x00\x00\x15\x49\x44\x41"
    "\x54\x78\xda\x63\x60\x68\x60\x20\x0d\x8d\x6a\x18\xd5\x30\x7c\x35\x00\x00\x0e\x8c"
    "\x80\x01\x8e\xa9\x3f\xb3\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// An unpacked extension written for the test: a browser action with a popup page and an
// icon. The engine takes manifest version 3 only and lets the "browser_action" key be.
class TestExtension {
 public:
  TestExtension() {
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "manifest.json") << R"({"manifest_version": 3, "name": "test",
      "version": "1.0", "browser_action": {"default_popup": "popup.html",
      "default_icon": "icon.png"}, "action": {"default_popup": "popup.html"}})";
    std::ofstream(folder_ / "popup.html") << "<title>popup</title><body>popup</body>";
    std::ofstream(folder_ / "icon.png", std::ios::binary)
        .write(kIconPng, sizeof(kIconPng) - 1);
  }
  ~TestExtension() { std::filesystem::remove_all(folder_); }
  TestExtension(const TestExtension&) = delete;
  TestExtension& operator=(const TestExtension&) = delete;

  std::string folder() const { return folder_.string(); }

 private:
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("vek_extension_" + std::to_string(getpid()));
};

class ViewsWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(EngineRuntime::Start()); }
  static void TearDownTestSuite() { EngineRuntime::Stop(); }

  explicit ViewsWindowTest(std::initializer_list<const char*> switches = {"--use-views"})
      : context_(MakeCommandLine(switches)) {
    SetGlobalSwitches({});
    server_.AddPage("/second", "<title>second</title><body>second</body>");
    config().SetStringConfig("toolkitUrl", loader_url_);
    // The error URL is the test engine's own page, as in the product.
    config().SetStringConfig("baseUrl", loader_url_);
    // Lets the prefix setters store their lists, as after start-up.
    static VekCefClient* client = new VekCefClient();
    config().AttachClient(client);
    config().SetValidURLPrefix({server_.Url("/"), "https://tests/", "chrome-extension://"});
    context_.manager = &manager_;
  }

  ~ViewsWindowTest() override {
    manager_.CloseAllWindows(true);
    RunUntil([&] { return manager_.GetActiveRootWindow() == nullptr && quits() > 0; }, 20);
    config().SetValidURLPrefix({});
    config().SetStringConfig("baseUrl", "");
    context_.manager = nullptr;
  }

  // The global command line: "--use-views" and `switches`.
  static void SetGlobalSwitches(const std::vector<std::string>& switches) {
    std::vector<std::string> args = {"VEK TESSARY", "--use-views"};
    args.insert(args.end(), switches.begin(), switches.end());
    std::vector<const char*> argv;
    for (const std::string& arg : args)
      argv.push_back(arg.c_str());
    CefCommandLine::GetGlobalCommandLine()->InitFromArgv(int(argv.size()), argv.data());
  }

  static VekConfiguration& config() { return *VekConfiguration::get(); }

  static bool RunUntil(const std::function<bool()>& condition, double seconds = 90) {
    for (int pass = 0; pass < seconds * 100 && !condition(); ++pass)
      platform::RunLoop::RunOnce(0.01);
    return condition();
  }

  // Does `action` until `condition` holds: a control may take the first input before the
  // window has given it the focus or enabled it.
  static bool RepeatUntil(const std::function<void()>& action,
                          const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 30; ++attempt) {
      action();
      if (RunUntil(condition, 3))
        return true;
    }
    return false;
  }

  int quits() const { return message_loop_.quit_count; }

  // The first window, open on a page that has loaded.
  bool OpenFirstWindow() {
    root_window_ = manager_.CreateRootWindow(std::make_unique<client::RootWindowConfig>());
    return RunUntil([&] { return URL() == loader_url_ && Window() && !IsLoading(); });
  }

  CefRefPtr<CefBrowser> Browser() const { return root_window_->GetBrowser(); }

  std::string URL() const {
    CefRefPtr<CefBrowser> browser = Browser();
    return browser && browser->GetMainFrame() ? browser->GetMainFrame()->GetURL().ToString()
                                              : std::string();
  }

  bool IsLoading() const { return Browser() && Browser()->IsLoading(); }

  // The Views window of the first window's browser.
  CefRefPtr<CefWindow> Window() const {
    CefRefPtr<CefBrowser> browser = Browser();
    CefRefPtr<CefBrowserView> view = browser ? CefBrowserView::GetForBrowser(browser) : nullptr;
    return view ? view->GetWindow() : nullptr;
  }

  platform::Window& PlatformWindowOfRoot() { return *PlatformWindow(*root_window_); }

  // Types `text` into the location bar and presses Return.
  void Navigate(const std::string& text) {
    CefRefPtr<CefTextfield> location_bar = Window()->GetViewForID(7)->AsTextfield();
    location_bar->SetText(text);
    location_bar->RequestFocus();
    platform::testing::SendKey(PlatformWindowOfRoot(), "Return");
  }

  // A left click in the middle of the window's view `id`.
  void Click(int id) {
    CefRefPtr<CefView> view = Window()->GetViewForID(id);
    const CefRect bounds = view->GetBounds();
    CefPoint point(bounds.width / 2, bounds.height / 2);
    view->ConvertPointToWindow(point);
    const platform::Point location{double(point.x),
                                   double(Window()->GetBounds().height - point.y)};
    using platform::testing::MouseAction;
    platform::testing::SendMouse(PlatformWindowOfRoot(), MouseAction::kPress, location);
    platform::testing::SendMouse(PlatformWindowOfRoot(), MouseAction::kRelease, location);
  }

  e2e::LocalServer server_;
  const std::string loader_url_ = ServeKioskPage(server_);
  CountingMessageLoop message_loop_;
  TestMainContext context_;
  client::RootWindowManager manager_{true};
  scoped_refptr<client::RootWindow> root_window_;
};

TEST_F(ViewsWindowTest, TheFirstWindowShowsTheLoaderWithItsToolbarAndTheLocationBarIsLockedDown) {
  ASSERT_TRUE(OpenFirstWindow());
  EXPECT_TRUE(root_window_->IsViewsHosted());
  for (int id : {3, 4, 5, 6, 7, 8})
    EXPECT_TRUE(Window()->GetViewForID(id)) << "view " << id;
  CefRefPtr<CefTextfield> location_bar = Window()->GetViewForID(7)->AsTextfield();
  EXPECT_TRUE(RunUntil([&] { return location_bar->GetText().ToString() == loader_url_; }));
  EXPECT_EQ(PlatformWindowOfRoot().Title(), "Kiosk page");

  const std::string error_url = config().GetErrorURL(kBadUrlError);
  EXPECT_TRUE(RepeatUntil([&] { Navigate("http://127.0.0.1:1/refused"); },
                          [&] { return URL() == error_url && !IsLoading(); }));

  EXPECT_TRUE(RepeatUntil([&] { Navigate(server_.Url("/second")); },
                          [&] { return URL() == server_.Url("/second") && !IsLoading(); }));
  // Back is enabled once there is history; pressing it goes back.
  EXPECT_TRUE(RepeatUntil([&] { Click(3); },
                          [&] { return URL() != server_.Url("/second") && !IsLoading(); }));

  // An empty location bar loads nothing.
  const std::string shown = URL();
  Navigate("");
  RunUntil([] { return false; }, 0.3);
  EXPECT_EQ(URL(), shown);
}

TEST_F(ViewsWindowTest, TheTestsMenuRunsItsCommandOnTheWindowsBrowser) {
  ASSERT_TRUE(OpenFirstWindow());
  ASSERT_TRUE(RepeatUntil([&] { Click(8); },
                          [] { return !platform::testing::PopUpMenuItems().empty(); }));
  const std::vector<std::string> items = platform::testing::PopUpMenuItems();
  ASSERT_GE(items.size(), 18u);
  EXPECT_EQ(items[0], "Tests");
  EXPECT_EQ(items[1], "  Get Source");
  EXPECT_EQ(items[16], "  Other Tests");
  EXPECT_EQ(items[17], "Exit\tAlt+X");
  ASSERT_TRUE(platform::testing::ChoosePopUpMenuItem({"Tests", "Get Source"}));
  EXPECT_TRUE(RunUntil([&] { return URL() == "https://tests/get_source.html" && !IsLoading(); }))
      << URL();
}

TEST_F(ViewsWindowTest, ADialogWindowOpensOverItsParent) {
  ASSERT_TRUE(OpenFirstWindow());
  const size_t windows_before = platform::Application::Shared()->Windows().size();
  client::RootWindow::Delegate& delegate = manager_;
  delegate.OnTest(root_window_.get(), 32705);
  platform::Window* dialog = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    const std::vector<platform::Window*> windows = platform::Application::Shared()->Windows();
    dialog = windows.size() > windows_before ? windows.back() : nullptr;
    return dialog && dialog->IsVisible();
  }));
  EXPECT_EQ(dialog->ParentWindow(), &PlatformWindowOfRoot());
}

TEST_F(ViewsWindowTest, ClosingTheLastWindowQuitsTheMainLoop) {
  ASSERT_TRUE(OpenFirstWindow());
  root_window_->Close(false);
  EXPECT_TRUE(RunUntil([&] { return quits() == 1; }));
  EXPECT_FALSE(root_window_->GetBrowser());
  EXPECT_TRUE(root_window_->HasOneRef());
}

TEST_F(ViewsWindowTest, ALoadedExtensionGetsAButtonThatOpensItsPopupPage) {
  TestExtension extension;
  SetGlobalSwitches({"--load-extension=" + extension.folder()});
  ASSERT_TRUE(OpenFirstWindow());
  ASSERT_TRUE(RunUntil([&] { return Window()->GetViewForID(20) != nullptr; }));
  EXPECT_FALSE(Window()->GetViewForID(21));

  const size_t windows_before = platform::Application::Shared()->Windows().size();
  Click(20);
  scoped_refptr<client::RootWindow> popup;
  ASSERT_TRUE(RunUntil([&] {
    for (int id = 1; id < 100 && !popup; ++id) {
      scoped_refptr<client::RootWindow> window = manager_.GetWindowForBrowser(id);
      if (window && window->WithExtension())
        popup = window;
    }
    return popup && popup->GetBrowser()->GetMainFrame()->GetURL().ToString().find(
                        "/popup.html") != std::string::npos;
  }));
  CefRefPtr<CefExtension> hosted = popup->GetBrowser()->GetHost()->GetExtension();
  ASSERT_TRUE(hosted);
  EXPECT_EQ(popup->GetBrowser()->GetMainFrame()->GetURL().ToString(),
            "chrome-extension://" + hosted->GetIdentifier().ToString() + "/popup.html");
  EXPECT_EQ(hosted->GetPath().ToString(), extension.folder());
  // The popup page's size shows the window below the button.
  EXPECT_TRUE(RunUntil([&] {
    return platform::Application::Shared()->Windows().size() > windows_before &&
           platform::Application::Shared()->Windows().back()->IsVisible();
  }));
}

// A frameless window without controls under the Chrome runtime asks for the Chrome toolbar's
// location bar, which this engine has none of.
class ChromeRuntimeViewsWindowTest : public ViewsWindowTest {
 protected:
  ChromeRuntimeViewsWindowTest()
      : ViewsWindowTest({"--enable-chrome-runtime", "--hide-frame", "--hide-controls"}) {}
};

TEST_F(ChromeRuntimeViewsWindowTest, OverlayControlsGetTheAddressFieldForTheMissingChromeToolbar) {
  root_window_ = manager_.CreateRootWindow(std::make_unique<client::RootWindowConfig>());
  // The window opens with its overlays (the address field stands in for the toolbar's) and
  // no toolbar of its own.
  ASSERT_TRUE(RunUntil([&] { return Window() && Window()->IsVisible() && !URL().empty(); }));
  EXPECT_FALSE(Window()->GetViewForID(3));
  root_window_->Close(true);
  EXPECT_TRUE(RunUntil([&] { return quits() == 1; }));
}

}  // namespace
