// The operator diagnostics of the client handler against the real engine: the context menu as
// a right click opens it, and what its commands do.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/root_window_manager.h"
#include "platform/run_loop.h"
#include "platform/test_input.h"
#include "include/cef_parser.h"
#include "platform/window.h"
#include "shared/browser/client_handler.h"
#include "shared/browser/ssl_information_page.h"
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
  // The test server's chain comes from a root no one trusts.
  bool OnCertificateError(CefRefPtr<CefBrowser> browser, cef_errorcode_t cert_error,
                          const CefString& request_url, CefRefPtr<CefSSLInfo> ssl_info,
                          CefRefPtr<CefCallback> callback) override {
    callback->Continue();
    return true;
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

// A certificate chain made for the test: a root, an intermediate it signed, and a leaf for
// 127.0.0.1 that the intermediate signed, valid from an hour ago for a day.
class TestChain {
 public:
  TestChain() {
    root_ = Make("VEK Test Root CA", 0x1001, nullptr, nullptr, true);
    intermediate_ = Make("VEK Test Intermediate CA", 0x2002, root_, root_key_, true);
    leaf_ = Make("vek-test-leaf", 0x0A0B0C, intermediate_, intermediate_key_, false);
  }
  ~TestChain() {
    for (X509* certificate : {root_, intermediate_, leaf_})
      X509_free(certificate);
    for (EVP_PKEY* key : {root_key_, intermediate_key_, leaf_key_})
      EVP_PKEY_free(key);
  }
  TestChain(const TestChain&) = delete;
  TestChain& operator=(const TestChain&) = delete;

  // Serves the leaf with the intermediate.
  bool SetUp(SSL_CTX& context) const {
    return SSL_CTX_use_certificate(&context, leaf_) == 1 &&
           SSL_CTX_use_PrivateKey(&context, leaf_key_) == 1 &&
           SSL_CTX_add1_chain_cert(&context, intermediate_) == 1;
  }

  // The Base64 of the DER of the leaf and of the intermediate.
  std::string LeafBase64() const { return Base64Of(leaf_); }
  std::string IntermediateBase64() const { return Base64Of(intermediate_); }
  time_t not_before() const { return not_before_; }
  time_t not_after() const { return not_before_ + 25 * 3600; }

 private:
  X509* Make(const char* name, long serial, X509* issuer, EVP_PKEY* issuer_key, bool ca) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    (ca ? (issuer ? intermediate_key_ : root_key_) : leaf_key_) = key;
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    ASN1_TIME_set(X509_getm_notBefore(certificate), not_before_);
    ASN1_TIME_set(X509_getm_notAfter(certificate), not_after());
    X509_set_pubkey(certificate, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(certificate), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509_set_issuer_name(certificate, X509_get_subject_name(issuer ? issuer : certificate));
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
    const char* constraints = ca ? "critical,CA:TRUE" : "CA:FALSE";
    for (const auto& [nid, value] : {std::pair{NID_basic_constraints, constraints},
                                     std::pair{NID_subject_alt_name, "IP:127.0.0.1"}}) {
      if (ca && nid == NID_subject_alt_name)
        continue;
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(certificate, extension, -1);
      X509_EXTENSION_free(extension);
    }
    X509_sign(certificate, issuer_key ? issuer_key : key, EVP_sha256());
    return certificate;
  }

  static std::string Base64Of(X509* certificate) {
    unsigned char* der = nullptr;
    const int size = i2d_X509(certificate, &der);
    std::string encoded = CefBase64Encode(der, size).ToString();
    OPENSSL_free(der);
    return encoded;
  }

  const time_t not_before_ = std::time(nullptr) - 3600;
  EVP_PKEY* root_key_ = nullptr;
  EVP_PKEY* intermediate_key_ = nullptr;
  EVP_PKEY* leaf_key_ = nullptr;
  X509* root_ = nullptr;
  X509* intermediate_ = nullptr;
  X509* leaf_ = nullptr;
};

// "March 7, 2024 09:05:00" of `time`, in UTC.
std::string TimeText(time_t time) {
  struct tm fields;
  gmtime_r(&time, &fields);
  char text[64];
  std::strftime(text, sizeof(text), "%B %-d, %Y %H:%M:%S", &fields);
  return text;
}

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
  bool Open(const std::string& path) { return OpenUrl(server_.Url(path), path.substr(1)); }

  bool OpenUrl(const std::string& url, const std::string& title) {
    window_ = platform::Window::Create({0, 0, kWidth, kHeight},
                                       platform::kWindowStyleMaskBorderless);
    window_->MakeKeyAndOrderFront();
    CefWindowInfo window_info;
    window_info.SetAsChild(window_->ContentView(), CefRect(0, 0, kWidth, kHeight));
    handler_ = new ObservedHandler(&keeper_);
    CefBrowserHost::CreateBrowser(window_info, handler_, url, CefBrowserSettings(), nullptr,
                                  nullptr);
    return WaitForTitle(title);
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

TEST_F(DiagnosticsTest, TheSSLPageDescribesTheConnectionAndTheChainTheServerSent) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  TestChain chain;
  httplib::SSLServer tls_server([&](SSL_CTX& context) { return chain.SetUp(context); });
  tls_server.Get("/secure", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("<title>secure</title><body>secure</body>", "text/html");
  });
  const int port = tls_server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { tls_server.listen_after_bind(); });
  const std::string origin = "127.0.0.1:" + std::to_string(port);

  const bool opened = OpenUrl("https://" + origin + "/secure", "secure");
  std::string page;
  if (opened) {
    ASSERT_TRUE(RunUntil([&] { return handler_->HasSSLInformation(keeper_.browser); }));
    CefRefPtr<CefNavigationEntry> entry =
        keeper_.browser->GetHost()->GetVisibleNavigationEntry();
    page = client::SSLInformationPage(entry, entry->GetSSLStatus());
  }
  std::vector<std::string> menu;
  if (opened)
    menu = RightClick();
  tls_server.stop();
  serving.join();
  ASSERT_TRUE(opened);

  const auto row = [](const std::string& field, const std::string& value) {
    return "<tr><td>" + field + "</td><td>" + value + "</td></tr>";
  };
  const std::string scrolling = "</td><td style=\"max-width:800px;overflow:scroll;\">";
  for (const std::string& expected :
       {row("Server", origin), row("SSL Version", "SSL_CONNECTION_VERSION_TLS1_3"),
        row("Content Status", "SSL_CONTENT_NORMAL_CONTENT"),
        row("Status", "CERT_STATUS_AUTHORITY_INVALID<br/>"), row("Subject", "vek-test-leaf"),
        row("Issuer", "VEK Test Intermediate CA"), row("Serial #*", "CgsM"),
        row("Valid Start", TimeText(chain.not_before())),
        row("Valid Expiry", TimeText(chain.not_after())),
        "<tr><td>DER Encoded*" + scrolling + chain.LeafBase64() +
            "</td></tr><tr><td>PEM Encoded*" + scrolling,
        "<tr><td>DER Encoded*" + scrolling + chain.IntermediateBase64() + "</td></tr>"}) {
    EXPECT_NE(page.find(expected), std::string::npos) << expected << "\n in " << page;
  }
  EXPECT_NE(std::find(menu.begin(), menu.end(), "Show SSL information"), menu.end());

  // Its window opens from the menu.
  ASSERT_TRUE(Choose({"Show SSL information"}));
  EXPECT_TRUE(RunUntil([&] { return manager_.GetActiveRootWindow() != nullptr; }));
}

TEST_F(DiagnosticsTest, PlainHttpPagesHaveNoSSLInformation) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  ASSERT_TRUE(Open("/first"));
  EXPECT_FALSE(handler_->HasSSLInformation(keeper_.browser));
  const std::vector<std::string> menu = RightClick();
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(std::find(menu.begin(), menu.end(), "Show SSL information"), menu.end());
  ASSERT_TRUE(platform::testing::DismissPopUpMenu());
}

}  // namespace
