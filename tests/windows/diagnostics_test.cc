// The operator diagnostics of the client handler against the real engine: the context menu as
// a right click opens it, and what its commands do.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>
#include <json/reader.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/root_window_manager.h"
#include "platform/alert.h"
#include "platform/print_operation.h"
#include "platform/run_loop.h"
#include "platform/save_panel.h"
#include "platform/test_input.h"
#include "include/cef_parser.h"
#include "platform/window.h"
#include "shared/browser/client_handler.h"
#include "shared/browser/ssl_information_page.h"
#include "shared/browser/test_runner.h"
#include "shared/vek_configuration.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/server_loop.h"
#include "tests/windows/engine_runtime.h"
#include "tests/windows/window_test_support.h"

namespace {

// The right click goes to the middle of this area, 400 by 300. The fixture's pages are 2000px high
// and so taller than the view, which the print test relies on.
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
    // Counted after the product's handler has edited the model, so 0 means it left no items. The
    // length of this list also tells RightClick that the engine has asked for a menu.
    menu_sizes.push_back(model->GetCount());
  }
  // The test server's chain comes from a root no one trusts.
  bool OnCertificateError(CefRefPtr<CefBrowser> browser, cef_errorcode_t cert_error,
                          const CefString& request_url, CefRefPtr<CefSSLInfo> ssl_info,
                          CefRefPtr<CefCallback> callback) override {
    // Continue lets the load go on despite the unknown root, and returning true tells the engine
    // that the callback settles the request.
    callback->Continue();
    return true;
  }
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                   cef_errorcode_t error_code, const CefString& error_text,
                   const CefString& failed_url) override {
    load_errors.push_back(error_code);
    ClientHandler::OnLoadError(browser, frame, error_code, error_text, failed_url);
  }

  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     cef_window_open_disposition_t target_disposition, bool user_gesture,
                     const CefPopupFeatures& popup_features, CefWindowInfo& window_info,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override {
    const bool refused = ClientHandler::OnBeforePopup(
        browser, frame, target_url, target_frame_name, target_disposition, user_gesture,
        popup_features, window_info, client, settings, extra_info, no_javascript_access);
    popups.push_back(target_url.ToString() + (refused ? " refused" : " allowed"));
    return refused;
  }

  std::vector<size_t> menu_sizes;
  std::vector<cef_errorcode_t> load_errors;
  std::vector<std::string> popups;

 private:
  IMPLEMENT_REFCOUNTING(ObservedHandler);
};

// Keeps the browser the handler reports.
class BrowserKeeper : public client::ClientHandler::Delegate {
 public:
  void OnBrowserCreated(CefRefPtr<CefBrowser> created) override { browser = created; }
  void OnBrowserClosing(CefRefPtr<CefBrowser>) override {}
  // The fixture's destructor waits for this null to know that the browser has really closed.
  void OnBrowserClosed(CefRefPtr<CefBrowser>) override { browser = nullptr; }
  void OnSetAddress(const std::string& url) override { address = url; }
  void OnSetTitle(const std::string& shown) override { title = shown; }
  void OnSetFullscreen(bool) override {}
  void OnAutoResize(const CefSize&) override {}
  void OnSetLoadingState(bool is_loading, bool, bool) override { loading = is_loading; }
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>&) override {}

  CefRefPtr<CefBrowser> browser;
  std::string address;
  std::string title;
  // Starts as true so that a wait for the end of loading can't succeed before the engine has
  // reported its first state.
  bool loading = true;
};

// A certificate chain made for the test: a root, an intermediate it signed, and a leaf for
// 127.0.0.1 that the intermediate signed, valid from an hour ago for a day.
class TestChain {
 public:
  TestChain() {
    // The order matters: Make also stores the new key in its member, and each later call needs the
    // certificate and the key of its issuer.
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
    // All three calls take references of their own, so the server can free its context and this
    // class still frees what it holds. The root isn't sent, only the leaf and the intermediate.
    return SSL_CTX_use_certificate(&context, leaf_) == 1 &&
           SSL_CTX_use_PrivateKey(&context, leaf_key_) == 1 &&
           SSL_CTX_add1_chain_cert(&context, intermediate_) == 1;
  }

  // The Base64 of the DER of the leaf and of the intermediate.
  std::string LeafBase64() const { return Base64Of(leaf_); }
  std::string IntermediateBase64() const { return Base64Of(intermediate_); }
  time_t not_before() const { return not_before_; }
  // The start lies one hour back, so 25 hours from it is 24 hours after the chain was made.
  time_t not_after() const { return not_before_ + 25 * 3600; }

 private:
  // Builds and signs one certificate, which the caller owns. Without an issuer it names itself as
  // issuer and signs with its own new key, which makes it the root. The new key goes to the member
  // that fits: a CA without an issuer sets root_key_, a CA with one sets intermediate_key_,
  // anything else sets leaf_key_.
  X509* Make(const char* name, long serial, X509* issuer, EVP_PKEY* issuer_key, bool ca) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    (ca ? (issuer ? intermediate_key_ : root_key_) : leaf_key_) = key;
    X509* certificate = X509_new();
    // X.509 counts versions from zero, so 2 stands for version 3, the one that allows extensions.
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
      // Only the leaf names the server's address; the CA certificates get just the basic
      // constraints.
      if (ca && nid == NID_subject_alt_name)
        continue;
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      // X509_add_ext stores a copy, at the end because of the -1, so the extension made in this
      // pass is still ours to free.
      X509_add_ext(certificate, extension, -1);
      X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    X509_sign(certificate, issuer_key ? issuer_key : key, EVP_sha256());
    return certificate;
  }

  static std::string Base64Of(X509* certificate) {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself and returns its length, so the
    // buffer has to be released with OPENSSL_free after encoding.
    const int size = i2d_X509(certificate, &der);
    std::string encoded = CefBase64Encode(der, size).ToString();
    OPENSSL_free(der);
    return encoded;
  }

  // Taken once, before the constructor's body runs, so the three certificates and the dates
  // expected on the SSL page agree to the second.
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
  // The day is written without padding: %-d gives "March 7" where %d would give "March 07".
  std::strftime(text, sizeof(text), "%B %-d, %Y %H:%M:%S", &fields);
  return text;
}

// The engine starts once for the whole suite, while each test gets its own local server, window
// manager and browser. A test opens a page, drives it through the context menu or a test command,
// and watches keeper_ and handler_ for the outcome. Nothing arrives unless the main loop runs, so
// each wait goes through RunUntil.
class DiagnosticsTest : public testing::Test {
 protected:
  // With the product's page bridge.
  static void SetUpTestSuite() { ASSERT_TRUE(EngineRuntime::Start(VEK_BRIDGE_SOURCE)); }
  static void TearDownTestSuite() { EngineRuntime::Stop(); }

  DiagnosticsTest() : context_(MakeCommandLine({})) {
    const char* argv[] = {"VEK TESSARY"};
    CefCommandLine::GetGlobalCommandLine()->InitFromArgv(1, argv);
    context_.manager = &manager_;
    server_.AddPage("/first", "<title>first</title><body style='height:2000px'>first</body>");
    server_.AddPage("/second", "<title>second</title><body style='height:2000px'>second</body>");
  }

  // Takes things down in order of dependence: the browser first, then the window it fills, then
  // root windows a test has opened. Settings and modal handlers come after that; they are
  // process-wide and would otherwise carry over into the next test.
  ~DiagnosticsTest() override {
    if (keeper_.browser) {
      // True forces the close, so the page gets no chance to hold it up from an unload handler.
      keeper_.browser->GetHost()->CloseBrowser(true);
      RunUntil([&] { return !keeper_.browser; });
    }
    if (window_)
      window_->Close();
    manager_.CloseAllWindows(true);
    // This condition never holds, so the call just runs the loop for 20 passes, in which work left
    // over from closing the windows can finish.
    RunUntil([] { return false; }, 0.2);
    VekConfiguration::get()->setSecurity("AllowMouseRightClick", false);
    // The handlers set by AnswerPanels capture this fixture and must not be called once it is
    // gone.
    platform::Alert::SetModalHandlerForTesting(nullptr);
    platform::SavePanel::SetModalHandlerForTesting(nullptr);
    platform::PrintOperation::SetModalHandlerForTesting(nullptr);
    // manager_ is declared after context_ and so destroyed before it; clearing the pointer first
    // keeps the context from pointing at a dead manager.
    context_.manager = nullptr;
    std::filesystem::remove_all(files_);
  }

  // The value of `expression` in the page as text, shown through the title as JSON (a title
  // keeps no line breaks).
  std::string PageValue(const std::string& expression) {
    // The counter makes each prefix new, so a title left by an earlier call can't pass for this
    // answer. The first call waits for a title that starts with "value 1: ".
    const std::string token = "value " + std::to_string(++values_) + ": ";
    // The text is pasted into a script, so it has to be a single JavaScript expression. For 1 + 1
    // the title becomes value 1: "2", and parsing the part after the prefix gives 2. The page's
    // own title is lost, so a later wait for it needs a new load.
    keeper_.browser->GetMainFrame()->ExecuteJavaScript(
        "document.title = '" + token + "' + JSON.stringify(String(" + expression + "));", "", 0);
    Json::Value value;
    if (!RunUntil([&] { return keeper_.title.rfind(token, 0) == 0; }) ||
        !Json::Reader().parse(keeper_.title.substr(token.size()), value)) {
      // A timeout or unreadable JSON ends here, and the text then fails the caller's comparison.
      return "(no answer)";
    }
    return value.asString();
  }

  // Runs test command `id` once the page has loaded.
  void RunTest(int id) {
    // A failed assertion leaves only this helper: the command isn't sent, and the calling test
    // goes on to its own checks.
    ASSERT_TRUE(RunUntil([&] { return !keeper_.loading; }));
    client::test_runner::RunTest(keeper_.browser, id);
  }

  bool WaitForAddress(const std::string& url) {
    // The address can change while the page is still loading, so the end of loading is awaited too
    // before a caller runs script in the page.
    return RunUntil([&] { return keeper_.address == url && !keeper_.loading; });
  }

  // Answers alerts with OK, keeping their texts; save panels with `files_` and the name they
  // propose.
  void AnswerPanels() {
    // The saving commands write to paths inside this directory, so it has to exist before a panel
    // is answered.
    std::filesystem::create_directories(files_);
    platform::Alert::SetModalHandlerForTesting([this](const platform::Alert& alert) {
      // Both texts are joined by a bar, so an alert without informative text ends in one, as the
      // texts expected by the tests do.
      alerts_.push_back(alert.MessageText() + "|" + alert.InformativeText());
      return platform::kAlertFirstButtonReturn;
    });
    platform::SavePanel::SetModalHandlerForTesting([this](const platform::SavePanel& panel) {
      std::string types;
      for (const std::string& type : panel.AllowedFileTypes())
        types += " " + type;
      // The proposed name is followed by a space and each allowed type: "output.pdf pdf" for a
      // panel limited to pdf, plain "trace.txt" for one without types.
      save_panels_.push_back(panel.NameFieldStringValue() + types);
      return (files_ / panel.NameFieldStringValue()).string();
    });
  }

  bool WaitForAlert(const std::string& text) {
    // Searches all alerts kept so far, so one that came before the wait counts as well.
    return RunUntil([&] {
      return std::find(alerts_.begin(), alerts_.end(), text) != alerts_.end();
    });
  }

  // Returns fewer bytes when the file is shorter and an empty string when it can't be opened,
  // since gcount says how many were really read.
  static std::string Head(const std::filesystem::path& path, size_t size) {
    std::ifstream file(path, std::ios::binary);
    std::string head(size, '\0');
    file.read(head.data(), static_cast<std::streamsize>(size));
    head.resize(static_cast<size_t>(file.gcount()));
    return head;
  }

  // Runs the main loop until `condition` holds, at most `seconds`.
  static bool RunUntil(const std::function<bool()>& condition, double seconds = 90) {
    // The limit counts passes and not clock time: 90 seconds make 9000 passes, 0.2 make 20. The
    // condition is asked before each pass and once more for the result, so it has to bear repeated
    // calls; one that already holds runs no pass at all.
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
    // The browser doesn't exist yet when this call returns. It reaches keeper_ through the
    // handler's notification while WaitForTitle runs the loop.
    CefBrowserHost::CreateBrowser(window_info, handler_, url, CefBrowserSettings(), nullptr,
                                  nullptr);
    return WaitForTitle(title);
  }

  bool WaitForTitle(const std::string& title) {
    // Returns at once if the title already matches and nothing is loading, so after starting a new
    // load, wait for a title the old page doesn't have.
    return RunUntil([&] { return keeper_.title == title && !keeper_.loading; });
  }

  // A right click on the page's empty middle, then the menu the handler left.
  std::vector<std::string> RightClick() {
    // Remembered before the click so that only a new request for a menu ends the wait, not one
    // from an earlier click.
    const size_t asked = handler_->menu_sizes.size();
    using platform::testing::MouseAction;
    const platform::Point point{kWidth / 2.0, kHeight / 2.0};
    platform::testing::SendMouse(*window_, MouseAction::kPress, point, 1);
    platform::testing::SendMouse(*window_, MouseAction::kRelease, point, 1);
    EXPECT_TRUE(RunUntil([&] { return handler_->menu_sizes.size() > asked; }));
    // A menu shows in the task that asked the handler.
    return platform::testing::PopUpMenuItems();
  }

  // The titles lead through submenus, as in "Theme" then "Dark", and the menu has to be open
  // already. The result is true only once the menu has gone, so the next right click starts
  // afresh.
  bool Choose(const std::vector<std::string>& titles) {
    return platform::testing::ChoosePopUpMenuItem(titles) &&
           RunUntil([] { return platform::testing::PopUpMenuItems().empty(); });
  }

  e2e::LocalServer server_;
  client::MainMessageLoopStd message_loop_;
  TestMainContext context_;
  client::RootWindowManager manager_{false};
  // The handler reports to this object through a plain pointer, so the browser must be closed
  // before the fixture's members go.
  BrowserKeeper keeper_;
  std::shared_ptr<platform::Window> window_;
  CefRefPtr<ObservedHandler> handler_;
  // The process id keeps test processes that run at the same time out of each other's files.
  const std::filesystem::path files_ =
      std::filesystem::temp_directory_path() / ("vek_diagnostics_" + std::to_string(getpid()));
  std::vector<std::string> alerts_;
  std::vector<std::string> save_panels_;
  int values_ = 0;
};

TEST_F(DiagnosticsTest, WithoutTheRightClickPermissionARightClickShowsNothing) {
  ASSERT_TRUE(Open("/first"));
  EXPECT_TRUE(RightClick().empty());
  // A single 0 shows that the engine did ask and the handler left nothing; an empty list above
  // could also come from a click that never arrived.
  EXPECT_EQ(handler_->menu_sizes, (std::vector<size_t>{0}));
}

TEST_F(DiagnosticsTest, TheOperatorMenuShowsItsItemsAndOfflineModeTakesTheBrowserOffline) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  ASSERT_TRUE(Open("/first"));

  // Submenu items are indented by two spaces, "-" is a separator and "[x]" marks a checked item.
  // Back and Forward are disabled because the browser has shown only one page.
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

  // The local server is still running, so the disconnected error comes from the menu command and
  // not from a missing server.
  keeper_.browser->GetMainFrame()->LoadURL(server_.Url("/second"));
  EXPECT_TRUE(RunUntil([&] {
    return std::find(handler_->load_errors.begin(), handler_->load_errors.end(),
                     ERR_INTERNET_DISCONNECTED) != handler_->load_errors.end();
  }));
  // The menu is built anew for this click, so the check mark shows that the handler remembers the
  // choice.
  const std::vector<std::string> menu = RightClick();
  EXPECT_NE(std::find(menu.begin(), menu.end(), "[x] Offline mode"), menu.end());
}

TEST_F(DiagnosticsTest, ThemeChoicesReachThePageAndAreReadBack) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  // The page reports changes of the preferred color scheme through its title, where the test can
  // see them. Until one happens the title stays "scheme", which Open waits for.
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
  // The Theme submenu comes last, and its eight lines are three modes, a separator and four
  // colors. Dark has to stay checked after Green was chosen, since mode and color are separate
  // choices.
  const std::vector<std::string> theme(menu.end() - 8, menu.end());
  EXPECT_EQ(theme, (std::vector<std::string>{"  System", "  Light", "  [x] Dark", "  -",
                                             "  Default", "  Red", "  [x] Green", "  Blue"}));
  // Reading the menu leaves it open, and no command is chosen here that would close it.
  ASSERT_TRUE(platform::testing::DismissPopUpMenu());
  // The scheme belongs to the request context, which outlives this browser, so it is set back for
  // the tests that follow.
  keeper_.browser->GetHost()->GetRequestContext()->SetChromeColorScheme(CEF_COLOR_VARIANT_SYSTEM,
                                                                       0);
}

TEST_F(DiagnosticsTest, CommandsTheHandlerLeavesAreTheFrameworksOwn) {
  VekConfiguration::get()->setSecurity("AllowMouseRightClick", true);
  ASSERT_TRUE(Open("/first"));
  // A second page gives the browser something to go back to; with one page Back would be disabled,
  // as in the operator menu test.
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
  // Binding before the thread starts makes the port known for the URL. listen_after_bind then
  // blocks until the server is stopped, so it needs a thread of its own.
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
    // Built directly from the visible navigation entry, so the text can be checked without opening
    // the window that shows it.
    page = client::SSLInformationPage(entry, entry->GetSSLStatus());
  }
  std::vector<std::string> menu;
  if (opened)
    menu = RightClick();
  // The page text and the menu are already collected, so the checks below need no server.
  test_support::StopServerLoop(tls_server, serving, port);
  ASSERT_TRUE(opened);

  const auto row = [](const std::string& field, const std::string& value) {
    return "<tr><td>" + field + "</td><td>" + value + "</td></tr>";
  };
  const std::string scrolling = "</td><td style=\"max-width:800px;overflow:scroll;\">";
  // The serial 0x0A0B0C is the bytes 0A 0B 0C, which Base64 writes as "CgsM". Of the leaf's PEM
  // cell only the heading is checked, right after the DER cell. The intermediate's DER cell shows
  // that the page goes on past the leaf to the rest of the chain.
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
  // The list was read earlier, but the menu itself is still open, and the choice below is made in
  // it.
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
  // No command is chosen in this test, so the open menu has to be dismissed by hand.
  ASSERT_TRUE(platform::testing::DismissPopUpMenu());
}

TEST_F(DiagnosticsTest, GetSourceAndGetTextShowThePageEscapedUnderTheTestOrigin) {
  ASSERT_TRUE(Open("/first"));

  RunTest(32700);
  ASSERT_TRUE(WaitForAddress("https://tests/get_source.html"));
  const std::string source = PageValue("document.body.innerText");
  // A search back from position 0 can match only at the very start, so this checks the prefix.
  EXPECT_EQ(source.rfind("Source:", 0), 0u) << source;
  EXPECT_NE(source.find("<title>first</title>"), std::string::npos) << source;
  // A tag visible in innerText was shown as text and not parsed. The escaped form in innerHTML
  // confirms it: unescaped, the source would have become part of this page's own markup.
  EXPECT_NE(PageValue("document.body.innerHTML").find("&lt;body"), std::string::npos);

  keeper_.browser->GetMainFrame()->LoadURL(server_.Url("/first"));
  // PageValue has put its own text in the title, so "first" can only come from the new load.
  ASSERT_TRUE(WaitForTitle("first"));
  RunTest(32701);
  ASSERT_TRUE(WaitForAddress("https://tests/get_text.html"));
  const std::string text = PageValue("document.body.innerText");
  EXPECT_EQ(text.rfind("Text:", 0), 0u) << text;
  EXPECT_NE(text.find("first"), std::string::npos) << text;
  // Unlike the source, the page's text holds no tags, so no angle bracket may appear.
  EXPECT_EQ(text.find("<"), std::string::npos) << text;
}

TEST_F(DiagnosticsTest, RequestPostsToTheTestOriginOnlyFromThere) {
  AnswerPanels();
  ASSERT_TRUE(Open("/first"));
  // The page comes from the local server and not from the test origin, so the command only shows
  // an alert.
  RunTest(32707);
  EXPECT_TRUE(WaitForAlert("Please first navigate to a https://tests/ URL. For example, first "
                           "load Tests > Other Tests.|"));

  // Brings the browser to a page of the test origin, from which the same command is then accepted.
  RunTest(32701);
  ASSERT_TRUE(WaitForAddress("https://tests/get_text.html"));
  RunTest(32707);
  ASSERT_TRUE(WaitForAddress("https://tests/request"));
  const std::string dump = PageValue("document.body.innerText");
  // Each part is looked up on its own, so other headers in the dump don't matter.
  for (const char* expected : {"URL: https://tests/request\n", "Method: POST\n",
                               "\tX-My-Header: My Header Value", "Post Data:\n",
                               "\tBytes: arg1=val1&arg2=val2"}) {
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << " in " << dump;
  }
}

TEST_F(DiagnosticsTest, PrintToPdfAndTracingWriteTheFilesChosenAndSaySo) {
  AnswerPanels();
  ASSERT_TRUE(Open("/first"));

  RunTest(32715);
  const std::string pdf = (files_ / "output.pdf").string();
  // The alert announces the saved file, so the wait has to come before the file is read.
  ASSERT_TRUE(WaitForAlert("File \"" + pdf + "\" saved successfully.|"));
  EXPECT_EQ(Head(pdf, 4), "%PDF");

  // The two commands belong together and are sent one after the other; the single wait below is
  // for the file that results from both.
  RunTest(32708);
  RunTest(32709);
  const std::string trace = (files_ / "trace.txt").string();
  ASSERT_TRUE(WaitForAlert("File \"" + trace + "\" saved successfully.|"));
  // The trace is JSON, so an opening brace is enough to tell that it was written.
  EXPECT_EQ(Head(trace, 1), "{");
  // Exactly two panels in this order; only the first one limits the file type.
  EXPECT_EQ(save_panels_, (std::vector<std::string>{"output.pdf pdf", "trace.txt"}));
}

TEST_F(DiagnosticsTest, PrintPrintsThePageThroughThePrintPanel) {
  const std::filesystem::path printed = files_ / "printed.pdf";
  std::filesystem::create_directories(files_);
  int asked = 0;
  // Answers in place of the print panel, and the path it returns is where the PDF is expected.
  platform::PrintOperation::SetModalHandlerForTesting([&](const platform::PrintOperation& job) {
    ++asked;
    // The whole page, beyond what the view shows.
    EXPECT_GT(job.Page().Height(), 2000);
    return printed.string();
  });
  ASSERT_TRUE(Open("/first"));

  RunTest(32706);
  // The file can exist before anything is in it, so the size is checked too. The count of 1 fails
  // the wait if the panel is asked for twice.
  ASSERT_TRUE(RunUntil([&] {
    return asked == 1 && std::filesystem::exists(printed) &&
           std::filesystem::file_size(printed) > 0;
  }));
  EXPECT_EQ(Head(printed, 4), "%PDF");
}

TEST_F(DiagnosticsTest, ZoomCommandsStepTheZoomLevelAndResetIt) {
  ASSERT_TRUE(Open("/first"));
  const auto zoom = [&] { return PageValue("document.documentElement.style.zoom"); };
  // Each row starts from the level the row before it left, so the order matters: in to 1.1, in to
  // 1.25, out to 1.1, reset to 1, then out to 0.9.
  for (const auto& [id, level] : std::vector<std::pair<int, std::string>>{
           {32710, "1.1"}, {32710, "1.25"}, {32711, "1.1"}, {32712, "1"}, {32711, "0.9"}}) {
    RunTest(id);
    // The command may take effect after RunTest returns, so the zoom is read again on each pass.
    // Each reading runs the loop itself, inside this wait.
    EXPECT_TRUE(RunUntil([&] { return zoom() == level; })) << id << " " << level << " " << zoom();
  }
}

TEST_F(DiagnosticsTest, ThePromptsAnswerGoesToTheMessageRouterWhichTakesNoQuery) {
  AnswerPanels();
  // The page keeps the engine's cefQuery and puts a function of its own in front. That one passes
  // the request on with a failure callback that writes the request, the code and the error text
  // into the title.
  server_.AddPage("/query",
                  "<title>query</title><script>const query = window.cefQuery;"
                  " window.cefQuery = (q) => query({request: q.request, onFailure: (code, text) =>"
                  " document.title = q.request + ' ' + code + ' ' + text});</script>");
  ASSERT_TRUE(Open("/query"));

  RunTest(32713);
  // The title shows the whole way: the request made from the prompt's answer, then the -1 and the
  // text with which the message router rejects a query that no handler takes.
  EXPECT_TRUE(WaitForTitle("Prompt.FPS:30 -1 The query has been canceled"));
  // The alert handler only presses OK, so the 30 offered by the prompt is the value that gets
  // sent.
  EXPECT_EQ(alerts_, (std::vector<std::string>{"Enter FPS|30"}));
}

TEST_F(DiagnosticsTest, MuteCommandsMuteThePagesMedia) {
  // An audio element without a source will do, since only its muted flag is read.
  server_.AddPage("/media", "<title>media</title><audio></audio>");
  ASSERT_TRUE(Open("/media"));
  RunTest(32716);
  // PageValue turns the flag into text, hence the comparison with the word and not with a boolean.
  EXPECT_TRUE(RunUntil([&] { return PageValue("document.querySelector('audio').muted") == "true"; }));
  RunTest(32717);
  EXPECT_TRUE(
      RunUntil([&] { return PageValue("document.querySelector('audio').muted") == "false"; }));
}

TEST_F(DiagnosticsTest, WindowCommandsFollowTheWindowPolicies) {
  ASSERT_TRUE(Open("/first"));
  RunTest(32704);
  ASSERT_TRUE(RunUntil([&] { return !handler_->popups.empty(); }));
  // The popup reached the handler once and was refused; the next check makes sure that no root
  // window was opened in its place.
  EXPECT_EQ(handler_->popups, (std::vector<std::string>{"https://www.example.com/ refused"}));
  EXPECT_FALSE(manager_.GetActiveRootWindow());

  RunTest(32703);
  // The window this command opens is one of manager_'s own, so the destructor closes it through
  // CloseAllWindows.
  EXPECT_TRUE(RunUntil([&] { return manager_.GetActiveRootWindow() != nullptr; }));
}

}  // namespace
