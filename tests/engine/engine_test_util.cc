/*
 * Supplies the engine tests with a local HTTP server, an engine bound to a scope and a client that
 * logs its callbacks. The tests wait by polling: RunUntil alternates between a condition and the
 * message loop, so callbacks on the UI thread arrive while a test waits. WaitForEvent,
 * CreateBrowser and CloseAll are built on it. The server's handlers and the client's records are
 * each guarded by a mutex, and the client's accessors hand out copies.
 */
#include "engine/engine_test_util.h"

#include <chrono>

#include "include/cef_request_context.h"
#include "include/cef_task.h"
#include "support/server_loop.h"

namespace engine_test {
namespace {

// A null frame also counts as "sub".
std::string FrameName(CefRefPtr<CefFrame> frame) {
  return frame && frame->IsMain() ? "main" : "sub";
}

}  // namespace

// Call it on the UI thread, whose work it runs. The condition is checked before the deadline, so
// one that already holds returns true without running any work, even with a timeout of 0. The
// short sleep keeps the wait from using a whole core.
bool RunUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    CefDoMessageLoopWork();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TestServer::TestServer() {
  // Handlers run on the server's own threads, while the tests add pages and ask about requests
  // from theirs; hence the lock.
  server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the lookup, so paths answered with 404 count as requested too. The path
    // comes without its query: "/page?again" is kept as "/page".
    requested_.push_back(request.path);
    const auto page = pages_.find(request.path);
    if (page == pages_.end()) {
      response.status = 404;
      return;
    }
    response.set_content(page->second, "text/html");
  });
  // POST requests are only recorded and get an empty body, whether or not a page exists at the
  // path.
  server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard<std::mutex> lock(mutex_);
    requested_.push_back(request.path);
  });
  // Binding happens before the thread starts, so port_ is set once and Url needs no lock.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // Once the constructor returns, the server is accepting requests and a test can load pages at
  // once.
  while (!server_.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The loop has to end before the members go: the handlers use the mutex and the maps, and
// destroying a std::thread that is still joinable ends the program.
TestServer::~TestServer() {
  test_support::StopServerLoop(server_, thread_, port_);
}

// May be called while the server runs; a second body for the same path replaces the first.
void TestServer::AddPage(const std::string& path, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  pages_[path] = body;
}

std::string TestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Compares whole paths, so `path` must be given without a query.
bool TestServer::WasRequested(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& requested : requested_) {
    if (requested == path)
      return true;
  }
  return false;
}

// Without a temporary folder the engine is not started and initialized() stays false, so tests
// check it first.
ScopedEngine::ScopedEngine(CefSettings settings) {
  if (!cache_.CreateUniqueTempDir())
    return;
  // A root cache path set by the caller is kept.
  if (settings.root_cache_path.empty())
    settings.root_cache_path = cache_.GetPath();
  settings.log_severity = getenv("ENGINE_TEST_VERBOSE") ? LOGSEVERITY_VERBOSE : LOGSEVERITY_WARNING;
  // A writable array, since argv takes char* and not a literal; the list ends in a null pointer as
  // main's does.
  char program[] = "engine_test";
  char* argv[] = {program, nullptr};
  initialized_ = CefInitialize(CefMainArgs(1, argv), settings, nullptr, nullptr);
}

// Shutdown runs only after a successful start. The cache folder is a member and is destroyed after
// this body, so it outlasts the engine that uses it.
ScopedEngine::~ScopedEngine() {
  if (initialized_)
    CefShutdown();
}

RecordingClient::RecordingClient() = default;

std::vector<std::string> RecordingClient::events() {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

// Matches the whole line, not a part of it: "Title Pa" does not match "Title Page".
bool RecordingClient::HasEvent(const std::string& line) {
  for (const std::string& event : events()) {
    if (event == line)
      return true;
  }
  return false;
}

// The record is never cleared, so a line from before this call satisfies it at once. The wait is
// limited by RunUntil's default timeout.
bool RecordingClient::WaitForEvent(const std::string& line) {
  return RunUntil([&] { return HasEvent(line); });
}

std::vector<CefRefPtr<CefBrowser>> RecordingClient::browsers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browsers_;
}

// The first browser created, or null before that. Closed browsers stay in the list, so the result
// may no longer be valid.
CefRefPtr<CefBrowser> RecordingClient::browser() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browsers_.empty() ? nullptr : browsers_.front();
}

std::vector<CefRefPtr<CefProcessMessage>> RecordingClient::messages() {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

bool RecordingClient::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                               CefRefPtr<CefFrame> frame,
                                               cef_process_id_t source_process,
                                               CefRefPtr<CefProcessMessage> message) {
  // Record locks mutex_ itself and std::mutex is not recursive, so it has to finish before the
  // lock below is taken.
  Record("Message " + FrameName(frame) + " " + message->GetName().ToString() +
         (source_process == PID_RENDERER ? " renderer" : " browser"));
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(message);
  return true;
}

bool RecordingClient::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                    const CefString& target_url,
                                    const CefString& target_frame_name,
                                    cef_window_open_disposition_t target_disposition,
                                    bool user_gesture, const CefPopupFeatures& popup_features,
                                    CefWindowInfo& window_info, CefRefPtr<CefClient>& client,
                                    CefBrowserSettings& settings,
                                    CefRefPtr<CefDictionaryValue>& extra_info,
                                    bool* no_javascript_access) {
  Record("BeforePopup " + target_url.ToString() + " " + std::to_string(target_disposition));
  // True cancels the popup.
  return refuse_popups;
}

// Popups are added to the list as well. CreateBrowser waits for this list to grow.
void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  Record(std::string("AfterCreated") + (browser->IsPopup() ? " popup" : ""));
  std::lock_guard<std::mutex> lock(mutex_);
  browsers_.push_back(browser);
}

bool RecordingClient::DoClose(CefRefPtr<CefBrowser> browser) {
  Record("DoClose");
  // False lets the close go on.
  return false;
}

// The identifier tells apart the browsers that share this client. The browser is not removed from
// the list, which lets CloseAll still ask whether it is valid.
void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  Record("BeforeClose " + std::to_string(browser->GetIdentifier()));
}

void RecordingClient::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool is_loading,
                                           bool can_go_back, bool can_go_forward) {
  // A finished load with history behind it gives "LoadingState stopped back".
  Record(std::string("LoadingState ") + (is_loading ? "loading" : "stopped") +
         (can_go_back ? " back" : "") + (can_go_forward ? " forward" : ""));
}

void RecordingClient::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  cef_transition_type_t transition_type) {
  Record("LoadStart " + FrameName(frame) + " " + std::to_string(transition_type));
}

void RecordingClient::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                int http_status_code) {
  Record("LoadEnd " + FrameName(frame) + " " + std::to_string(http_status_code));
}

void RecordingClient::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  cef_errorcode_t error_code, const CefString& error_text,
                                  const CefString& failed_url) {
  // The line holds the numeric code and the URL; the error text is left out.
  Record("LoadError " + FrameName(frame) + " " + std::to_string(error_code) + " " +
         failed_url.ToString());
}

void RecordingClient::OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      const CefString& url) {
  Record("Address " + url.ToString());
}

void RecordingClient::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
  Record("Title " + title.ToString());
}

void RecordingClient::OnFaviconURLChange(CefRefPtr<CefBrowser> browser,
                                         const std::vector<CefString>& icon_urls) {
  // An empty list still leaves a line, the bare "Favicons".
  std::string line = "Favicons";
  for (const CefString& url : icon_urls)
    line += " " + url.ToString();
  Record(line);
}

void RecordingClient::OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {
  Record(std::string("Fullscreen ") + (fullscreen ? "on" : "off"));
}

bool RecordingClient::OnConsoleMessage(CefRefPtr<CefBrowser> browser, cef_log_severity_t level,
                                       const CefString& message, const CefString& source,
                                       int line) {
  Record("Console " + std::to_string(level) + " " + message.ToString() + " " +
         source.ToString() + ":" + std::to_string(line));
  // True keeps the message out of the framework's own console output.
  return true;
}

bool RecordingClient::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefRequest> request, bool user_gesture,
                                     bool is_redirect) {
  Record(std::string("BeforeBrowse") + (browser->IsPopup() ? " popup " : " ") +
         request->GetURL().ToString());
  // False lets the navigation go on; this callback only observes.
  return false;
}

bool RecordingClient::OnOpenURLFromTab(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                       const CefString& target_url,
                                       cef_window_open_disposition_t target_disposition,
                                       bool user_gesture) {
  Record("OpenURLFromTab " + target_url.ToString() + " " + std::to_string(target_disposition));
  return take_tabs;
}

void RecordingClient::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                                cef_termination_status_t status, int error_code,
                                                const CefString& error_string) {
  // Only the status goes into the line, so tests can match it without knowing the error code or
  // text.
  Record("Terminated " + std::to_string(status));
}

void RecordingClient::OnDocumentAvailableInMainFrame(CefRefPtr<CefBrowser> browser) {
  Record("DocumentAvailable");
}

bool RecordingClient::OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& origin_url,
                                 cef_jsdialog_type_t dialog_type, const CefString& message_text,
                                 const CefString& default_prompt_text,
                                 CefRefPtr<CefJSDialogCallback> callback,
                                 bool& suppress_message) {
  Record("Dialog " + std::to_string(dialog_type) + " " + message_text.ToString());
  if (!answer_dialogs)
    return false;
  // The dialog is answered within the callback, so the page's script can go on without a test
  // stepping in.
  callback->Continue(dialog_accept, dialog_text);
  return true;
}

bool RecordingClient::OnBeforeUnloadDialog(CefRefPtr<CefBrowser> browser,
                                           const CefString& message_text, bool is_reload,
                                           CefRefPtr<CefJSDialogCallback> callback) {
  Record("BeforeUnload");
  if (!answer_dialogs)
    return false;
  // Accepting means leaving the page. This dialog takes no text, so dialog_text is not used.
  callback->Continue(dialog_accept, "");
  return true;
}

// The lock covers both the flag and the list. The flag only ever goes to false: one callback on
// another thread is enough, and later ones don't reset it.
void RecordingClient::Record(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!CefCurrentlyOn(TID_UI))
    all_on_ui_ = false;
  events_.push_back(line);
}

CefRefPtr<CefBrowser> CreateBrowser(CefRefPtr<RecordingClient> client, const std::string& url,
                                    CefRefPtr<CefRequestContext> context) {
  // Creation finishes later, in OnAfterCreated, so the new browser is known by the list growing
  // past this count. With two browsers before, the wait ends at three and the last one is
  // returned. Null means that creation was refused or timed out.
  const size_t before = client->browsers().size();
  CefWindowInfo window_info;
  window_info.SetAsChild(nullptr, CefRect(0, 0, 800, 600));
  if (!CefBrowserHost::CreateBrowser(window_info, client, url, CefBrowserSettings(), nullptr,
                                     context))
    return nullptr;
  if (!RunUntil([&] { return client->browsers().size() > before; }))
    return nullptr;
  return client->browsers().back();
}

void CloseAll(CefRefPtr<RecordingClient> client) {
  // Walks a copy of the list, so callbacks that run during closing can't disturb the loop. Closing
  // by force keeps a page's beforeunload handler from stopping it.
  for (const CefRefPtr<CefBrowser>& browser : client->browsers())
    browser->GetHost()->CloseBrowser(true);
  // Closing needs the message loop to run, so this keeps it going until no browser is valid. A
  // client without browsers returns at once; after the default timeout the wait ends without
  // telling the caller.
  RunUntil([&] {
    for (const CefRefPtr<CefBrowser>& browser : client->browsers()) {
      if (browser->IsValid())
        return false;
    }
    return true;
  });
}

}  // namespace engine_test
