#ifndef TESTS_ENGINE_ENGINE_TEST_UTIL_H_
#define TESTS_ENGINE_ENGINE_TEST_UTIL_H_

#include <httplib.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"
#include "include/wrapper/cef_scoped_temp_dir.h"

namespace engine_test {

// Runs the UI thread's work until `done` holds or `timeout_ms` passed; true when it holds.
bool RunUntil(const std::function<bool()>& done, int timeout_ms = 20000);

// An HTTP server on 127.0.0.1 at an ephemeral port serving pages from memory; remembers every
// path asked for.
class TestServer {
 public:
  TestServer();
  ~TestServer();

  // Serves `body` (text/html) at `path`.
  void AddPage(const std::string& path, const std::string& body);
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  // True once `path` was asked for.
  bool WasRequested(const std::string& path);

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> pages_;
  std::vector<std::string> requested_;
};

// CefInitialize with a fresh root cache folder for the life of the object, CefShutdown after.
class ScopedEngine {
 public:
  explicit ScopedEngine(CefSettings settings = CefSettings());
  ~ScopedEngine();

  bool initialized() const { return initialized_; }

 private:
  CefScopedTempDir cache_;
  bool initialized_ = false;
};

// A client that records its callbacks as lines ("LoadEnd main 200") and whether each came on
// the UI thread; its answers to popups and dialogs are settable.
class RecordingClient : public CefClient,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefDisplayHandler,
                        public CefRequestHandler,
                        public CefJSDialogHandler {
 public:
  RecordingClient();

  // Copies of what was recorded so far.
  std::vector<std::string> events();
  bool HasEvent(const std::string& line);
  // Runs the UI thread's work until `line` was recorded; false when it never was.
  bool WaitForEvent(const std::string& line);
  // True when every callback came on the UI thread.
  bool all_on_ui() const { return all_on_ui_; }
  // The browsers created with this client, in order.
  std::vector<CefRefPtr<CefBrowser>> browsers();
  CefRefPtr<CefBrowser> browser();
  // Messages the pages sent.
  std::vector<CefRefPtr<CefProcessMessage>> messages();

  // Answers: OnOpenURLFromTab takes every tab while `take_tabs`; OnBeforePopup refuses while
  // `refuse_popups`; OnJSDialog answers with `dialog_accept` and `dialog_text` while
  // `answer_dialogs` (else the framework's dialog shows).
  bool take_tabs = true;
  bool refuse_popups = true;
  bool answer_dialogs = true;
  bool dialog_accept = true;
  std::string dialog_text;

  // CefClient methods:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                cef_process_id_t source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefLifeSpanHandler methods:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     cef_window_open_disposition_t target_disposition, bool user_gesture,
                     const CefPopupFeatures& popup_features, CefWindowInfo& window_info,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler methods:
  void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool is_loading, bool can_go_back,
                            bool can_go_forward) override;
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                   cef_transition_type_t transition_type) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                 int http_status_code) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                   cef_errorcode_t error_code, const CefString& error_text,
                   const CefString& failed_url) override;

  // CefDisplayHandler methods:
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  void OnFaviconURLChange(CefRefPtr<CefBrowser> browser,
                          const std::vector<CefString>& icon_urls) override;
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override;
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser, cef_log_severity_t level,
                        const CefString& message, const CefString& source, int line) override;

  // CefRequestHandler methods:
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool user_gesture, bool is_redirect) override;
  bool OnOpenURLFromTab(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        const CefString& target_url,
                        cef_window_open_disposition_t target_disposition,
                        bool user_gesture) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, cef_termination_status_t status,
                                 int error_code, const CefString& error_string) override;
  void OnDocumentAvailableInMainFrame(CefRefPtr<CefBrowser> browser) override;

  // CefJSDialogHandler methods:
  bool OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& origin_url,
                  cef_jsdialog_type_t dialog_type, const CefString& message_text,
                  const CefString& default_prompt_text, CefRefPtr<CefJSDialogCallback> callback,
                  bool& suppress_message) override;
  bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser, const CefString& message_text,
                            bool is_reload, CefRefPtr<CefJSDialogCallback> callback) override;

 private:
  void Record(const std::string& line);

  std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<CefRefPtr<CefBrowser>> browsers_;
  std::vector<CefRefPtr<CefProcessMessage>> messages_;
  bool all_on_ui_ = true;

  IMPLEMENT_REFCOUNTING(RecordingClient);
};

// Creates a browser showing `url` with `client` (windowed, without a parent view).
CefRefPtr<CefBrowser> CreateBrowser(CefRefPtr<RecordingClient> client, const std::string& url,
                                    CefRefPtr<CefRequestContext> context = nullptr);

// Closes every browser of `client` by force and waits until they are gone.
void CloseAll(CefRefPtr<RecordingClient> client);

}  // namespace engine_test

#endif  // TESTS_ENGINE_ENGINE_TEST_UTIL_H_
