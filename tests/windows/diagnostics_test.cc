// The operator diagnostics of the client handler against the real engine: the context menu as
// a right click opens it, and what its commands do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/root_window_manager.h"
#include "platform/run_loop.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "shared/browser/client_handler.h"
#include "shared/vek_configuration.h"
#include "tests/e2e/e2e_support.h"
#include "tests/windows/engine_runtime.h"
#include "tests/windows/window_test_support.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The product's handler, telling the test which menus it left and which loads failed.
class ObservedHandler : public client::ClientHandler {
 public:
  explicit ObservedHandler(Delegate* delegate) : ClientHandler(delegate, false, false, "") {}

  void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override {
    ClientHandler::OnBeforeContextMenu(browser, frame, params, model);
    menu_sizes.push_back(model->GetCount());
  }
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                   cef_errorcode_t error_code, const CefString& error_text,
                   const CefString& failed_url) override {
    load_errors.push_back(error_code);
    ClientHandler::OnLoadError(browser, frame, error_code, error_text, failed_url);
  }

  std::vector<size_t> menu_sizes;
  std::vector<cef_errorcode_t> load_errors;

 private:
  IMPLEMENT_REFCOUNTING(ObservedHandler);
};

// Keeps the browser the handler reports.
class BrowserKeeper : public client::ClientHandler::Delegate {
 public:
  void OnBrowserCreated(CefRefPtr<CefBrowser> created) override { browser = created; }
  void OnBrowserClosing(CefRefPtr<CefBrowser>) override {}
  void OnBrowserClosed(CefRefPtr<CefBrowser>) override { browser = nullptr; }
  void OnSetAddress(const std::string&) override {}
  void OnSetTitle(const std::string& shown) override { title = shown; }
  void OnSetFullscreen(bool) override {}
  void OnAutoResize(const CefSize&) override {}
  void OnSetLoadingState(bool is_loading, bool, bool) override { loading = is_loading; }
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>&) override {}

  CefRefPtr<CefBrowser> browser;
  std::string title;
  bool loading = true;
};

class DiagnosticsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(EngineRuntime::Start()); }
  static void TearDownTestSuite() { EngineRuntime::Stop(); }

  DiagnosticsTest() : context_(MakeCommandLine({})) {
    const char* argv[] = {"VEK TESSARY"};
    CefCommandLine::GetGlobalCommandLine()->InitFromArgv(1, argv);
    context_.manager = &manager_;
    server_.AddPage("/first", "<title>first</title><body style='height:2000px'>first</body>");
    server_.AddPage("/second", "<title>second</title><body style='height:2000px'>second</body>");
  }

  ~DiagnosticsTest() override {
    if (keeper_.browser) {
      keeper_.browser->GetHost()->CloseBrowser(true);
      RunUntil([&] { return !keeper_.browser; });
    }
    if (window_)
      window_->Close();
    manager_.CloseAllWindows(true);
    RunUntil([] { return false; }, 0.2);
    VekConfiguration::get()->setSecurity("AllowMouseRightClick", false);
    context_.manager = nullptr;
  }

  // Runs the main loop until `condition` holds, at most `seconds`.
  static bool RunUntil(const std::function<bool()>& condition, double seconds = 90) {
    for (int pass = 0; pass < seconds * 100 && !condition(); ++pass)
      platform::RunLoop::RunOnce(0.01);
    return condition();
  }

  // A browser of the product's handler showing `path`, filling a window of its own.
  bool Open(const std::string& path) {
    window_ = platform::Window::Create({0, 0, kWidth, kHeight},
                                       platform::kWindowStyleMaskBorderless);
    window_->MakeKeyAndOrderFront();
    CefWindowInfo window_info;
    window_info.SetAsChild(window_->ContentView(), CefRect(0, 0, kWidth, kHeight));
    handler_ = new ObservedHandler(&keeper_);
    CefBrowserHost::CreateBrowser(window_info, handler_, server_.Url(path), CefBrowserSettings(),
                                  nullptr, nullptr);
    return WaitForTitle(path.substr(1));
  }

  bool WaitForTitle(const std::string& title) {
    return RunUntil([&] { return keeper_.title == title && !keeper_.loading; });
  }

  // A right click on the page's empty middle, then the menu the handler left.
  std::vector<std::string> RightClick() {
    const size_t asked = handler_->menu_sizes.size();
    using platform::testing::MouseAction;
    const platform::Point point{kWidth / 2.0, kHeight / 2.0};
    platform::testing::SendMouse(*window_, MouseAction::kPress, point, 1);
    platform::testing::SendMouse(*window_, MouseAction::kRelease, point, 1);
    EXPECT_TRUE(RunUntil([&] { return handler_->menu_sizes.size() > asked; }));
    // A menu shows in the task that asked the handler.
    return platform::testing::PopUpMenuItems();
  }

  bool Choose(const std::vector<std::string>& titles) {
    return platform::testing::ChoosePopUpMenuItem(titles) &&
           RunUntil([] { return platform::testing::PopUpMenuItems().empty(); });
  }

  e2e::LocalServer server_;
  client::MainMessageLoopStd message_loop_;
  TestMainContext context_;
  client::RootWindowManager manager_{false};
  BrowserKeeper keeper_;
  std::shared_ptr<platform::Window> window_;
  CefRefPtr<ObservedHandler> handler_;
};

TEST_F(DiagnosticsTest, WithoutTheRightClickPermissionARightClickShowsNothing) {
  ASSERT_TRUE(Open("/first"));
  EXPECT_TRUE(RightClick().empty());
  EXPECT_EQ(handler_->menu_sizes, (std::vector<size_t>{0}));
}

TEST_F(DiagnosticsTest, TheOperatorMenuShowsItsItemsAndOfflineModeTakesTheBrowserOffline) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  ASSERT_TRUE(Open("/first"));

  EXPECT_EQ(RightClick(),
            (std::vector<std::string>{"(disabled) Back",
                                      "(disabled) Forward",
                                      "-",
                                      "Show DevTools",
                                      "Close DevTools",
                                      "-",
                                      "Inspect Element",
                                      "-",
                                      "Cursor change disabled",
                                      "-",
                                      "[x] Media handling disabled",
                                      "-",
                                      "Offline mode",
                                      "-",
                                      "Context Menu Test",
                                      "  [x] Check Item",
                                      "  [x] Radio Item 1",
                                      "  Radio Item 2",
                                      "  Radio Item 3",
                                      "Theme",
                                      "  [x] System",
                                      "  Light",
                                      "  Dark",
                                      "  -",
                                      "  [x] Default",
                                      "  Red",
                                      "  Green",
                                      "  Blue"}));
  ASSERT_TRUE(Choose({"Offline mode"}));

  keeper_.browser->GetMainFrame()->LoadURL(server_.Url("/second"));
  EXPECT_TRUE(RunUntil([&] {
    return std::find(handler_->load_errors.begin(), handler_->load_errors.end(),
                     ERR_INTERNET_DISCONNECTED) != handler_->load_errors.end();
  }));
  const std::vector<std::string> menu = RightClick();
  EXPECT_NE(std::find(menu.begin(), menu.end(), "[x] Offline mode"), menu.end());
}

TEST_F(DiagnosticsTest, ThemeChoicesReachThePageAndAreReadBack) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  server_.AddPage("/scheme",
                  "<title>scheme</title><script>const dark = "
                  "matchMedia('(prefers-color-scheme: dark)'); dark.onchange = () => "
                  "document.title = dark.matches ? 'dark' : 'light';</script>");
  ASSERT_TRUE(Open("/scheme"));

  RightClick();
  ASSERT_TRUE(Choose({"Theme", "Dark"}));
  EXPECT_TRUE(WaitForTitle("dark"));
  RightClick();
  ASSERT_TRUE(Choose({"Theme", "Green"}));
  const std::vector<std::string> menu = RightClick();
  const std::vector<std::string> theme(menu.end() - 8, menu.end());
  EXPECT_EQ(theme, (std::vector<std::string>{"  System", "  Light", "  [x] Dark", "  -",
                                             "  Default", "  Red", "  [x] Green", "  Blue"}));
  ASSERT_TRUE(platform::testing::DismissPopUpMenu());
  keeper_.browser->GetHost()->GetRequestContext()->SetChromeColorScheme(CEF_COLOR_VARIANT_SYSTEM,
                                                                       0);
}

TEST_F(DiagnosticsTest, CommandsTheHandlerLeavesAreTheFrameworksOwn) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  ASSERT_TRUE(Open("/first"));
  keeper_.browser->GetMainFrame()->LoadURL(server_.Url("/second"));
  ASSERT_TRUE(WaitForTitle("second"));

  const std::vector<std::string> menu = RightClick();
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0], "Back");
  ASSERT_TRUE(Choose({"Back"}));
  EXPECT_TRUE(WaitForTitle("first"));
}

}  // namespace
