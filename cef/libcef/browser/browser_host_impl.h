#ifndef CEF_LIBCEF_BROWSER_BROWSER_HOST_IMPL_H_
#define CEF_LIBCEF_BROWSER_BROWSER_HOST_IMPL_H_

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "libcef/browser/browser_host_sessions.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/browser/color_scheme.h"
#include "libcef/browser/frame_table.h"
#include "libcef/browser/load_tracker.h"
#include "libcef/browser/request_context_impl.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/sessions.h"
#include "libcef/network/navigation_history.h"
#include "libcef/network/loaded_request.h"

namespace cef_internal {

class BrowserSurface;
class FrameImpl;
class PageAccessibility;
class PageController;
class RequestInterceptor;

// One browser: a page target of the engine with its frames, the sessions of its out-of-process
// iframes and workers, its surface (view or windowless painter) and its request interceptor.
// Protocol events arrive on the reader thread and are handled on the UI thread, in order; the
// public calls may come from any thread and move to the UI thread.
class BrowserHostImpl : public CefBrowser,
                        public CefBrowserHost,
                        public BrowserInternal,
                        public BrowserSessions::Delegate {
 public:
  struct CreateParams {
    CefWindowInfo window_info;
    CefRefPtr<CefClient> client;
    std::string url;
    CefBrowserSettings settings;
    CefRefPtr<CefDictionaryValue> extra_info;
    CefRefPtr<RequestContextImpl> request_context;
  };

  // UI thread. A browser that creates its page target now and loads `params.url` once the
  // target runs; null when the engine does not run.
  static CefRefPtr<BrowserHostImpl> Create(CreateParams params);

  // The engine's id of the page target; "" until known. Any thread.
  std::string target_id();
  // True when `session_id` is the page's session or one of its iframes' and workers'.
  bool HasSession(const std::string& session_id);
  // The frame named `devtools_frame_id`; null when the page has none.
  CefRefPtr<FrameImpl> FindFrame(const std::string& devtools_frame_id);
  // The page's frames / its history. Any thread.
  FrameTable& frames() { return frames_; }
  NavigationHistory& history() { return *history_; }
  // UI thread: asks the engine for the page's history, then runs `then` (may be empty) on the
  // UI thread.
  void RefreshHistory(std::function<void()> then);
  // UI thread: the main frame stopped loading. The engine drops a close of the target that
  // meets the commit of a document (the page's session between two documents): a page still
  // running after its target was closed is closed again.
  void OnMainFrameStoppedLoading();

  // The page target attached: on the reader thread (TargetRouter), or on the UI thread for a
  // popup the application let open.
  void OnPageAttached(const cef_engine::devtools::AttachedTarget& target);
  // TargetRouter's calls (reader thread):
  void OnPageDetached(const std::string& session_id);
  // A shared worker of the browser's storage attached paused, or is gone: its session is set up
  // like those of the page's own workers.
  void OnWorkerAttached(const cef_engine::devtools::AttachedTarget& target);
  void OnWorkerDetached(const std::string& session_id);
  void OnPopupAttached(const cef_engine::devtools::AttachedTarget& target,
                       const std::string& opener_frame_id);
  void OnTargetCrashed(const std::string& status, int error_code);

  // ChromiumEngine's calls (UI thread): Chromium ended with `status` (`error_code`,
  // `error_string`): the page is reported terminated and the browser closes. / The framework
  // shuts down: the browser ends without any further callback.
  void OnEngineGone(cef_termination_status_t status, int error_code,
                    const std::string& error_string);
  void ShutDown();

  // FrameImpl's calls (any thread):
  void LoadURLInFrame(const std::string& frame_id, const std::string& url);
  void LoadRequestInFrame(const std::string& frame_id, CefRefPtr<CefRequest> request);
  void ExecuteJavaScriptInFrame(const std::string& frame_id, const std::string& code,
                                const std::string& script_url, int start_line);
  void SendProcessMessageToFrame(const std::string& frame_id,
                                 CefRefPtr<CefProcessMessage> message);
  void EditCommandInFrame(const std::string& frame_id, const std::string& command);

  // browser_host_diagnostics.cc (any thread): the string value of `expression` in the
  // document of `frame_id` to `visitor` on the UI thread, an empty one when it has none.
  void VisitFrameString(const std::string& frame_id, const std::string& expression,
                        CefRefPtr<CefStringVisitor> visitor);

  // RequestContextImpl's call (any thread): the pages see `mode` as their colour scheme.
  void ApplyColorScheme(cef_color_variant_t mode);
  // UI thread: the page's accessibility; null once the browser has closed.
  PageAccessibility* accessibility() { return accessibility_.get(); }

  // CefBrowser methods:
  bool IsValid() override;
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  bool CanGoBack() override;
  bool CanGoForward() override;
  void GoBack() override;
  void GoForward() override;
  bool IsLoading() override;
  void Reload() override;
  void ReloadIgnoreCache() override;
  void StopLoad() override;
  int GetIdentifier() override { return id_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
  bool IsPopup() override { return is_popup_; }
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;
  CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& identifier) override;
  size_t GetFrameCount() override;
  void GetFrameIdentifiers(std::vector<CefString>& identifiers) override;

  // CefBrowserHost methods:
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force_close) override;
  bool TryCloseBrowser() override;
  void SetFocus(bool focus) override;
  CefWindowHandle GetWindowHandle() override;
  CefRefPtr<CefClient> GetClient() override { return client_; }
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  void Zoom(cef_zoom_command_t command) override;
  void DownloadImage(const CefString& image_url, bool is_favicon, uint32_t max_image_size,
                     bool bypass_cache, CefRefPtr<CefDownloadImageCallback> callback) override;
  void CloseDevTools() override {}
  int ExecuteDevToolsMethod(int message_id, const CefString& method,
                            CefRefPtr<CefDictionaryValue> params) override;
  CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override;
  void SetAccessibilityState(cef_state_t accessibility_state) override;
  void SetAutoResizeEnabled(bool enabled, const CefSize& min_size,
                            const CefSize& max_size) override;
  // The loaded extension whose page the browser was created on.
  CefRefPtr<CefExtension> GetExtension() override;
  void SetAudioMuted(bool mute) override;
  bool IsWindowRenderingDisabled() override { return windowless_; }
  int GetWindowlessFrameRate() override;
  void Print() override;
  void PrintToPDF(const CefString& path, const CefPdfPrintSettings& settings,
                  CefRefPtr<CefPdfPrintCallback> callback) override;
  void RunFileDialog(cef_file_dialog_mode_t mode, const CefString& title,
                     const CefString& default_file_path,
                     const std::vector<CefString>& accept_filters,
                     CefRefPtr<CefRunFileDialogCallback> callback) override;
  void WasResized() override;
  void WasHidden(bool hidden) override;
  void NotifyScreenInfoChanged() override;
  void Invalidate(cef_paint_element_type_t type) override;
  void SendKeyEvent(const CefKeyEvent& event) override;
  void SendMouseClickEvent(const CefMouseEvent& event, cef_mouse_button_type_t type,
                           bool mouse_up, int click_count) override;
  void SendMouseMoveEvent(const CefMouseEvent& event, bool mouse_leave) override;
  void SendMouseWheelEvent(const CefMouseEvent& event, int delta_x, int delta_y) override;
  void SendTouchEvent(const CefTouchEvent& event) override;
  void ImeSetComposition(const CefString& text,
                         const std::vector<CefCompositionUnderline>& underlines,
                         const CefRange& replacement_range,
                         const CefRange& selection_range) override;
  void ImeCommitText(const CefString& text,
                     const CefRange& replacement_range,
                     int relative_cursor_pos) override;
  void ImeFinishComposingText(bool keep_selection) override;
  void ImeCancelComposition() override;
  void DragTargetDragEnter(CefRefPtr<CefDragData> drag_data,
                           const CefMouseEvent& event,
                           cef_drag_operations_mask_t allowed_ops) override;
  void DragTargetDragOver(const CefMouseEvent& event,
                          cef_drag_operations_mask_t allowed_ops) override;
  void DragTargetDragLeave() override;
  void DragTargetDrop(const CefMouseEvent& event) override;
  void DragSourceEndedAt(int x, int y, cef_drag_operations_mask_t op) override;
  void DragSourceSystemDragEnded() override;

  // BrowserInternal methods:
  CefRefPtr<CefBrowser> browser() override { return this; }
  CefRefPtr<CefClient> client() override { return client_; }
  CefRefPtr<CefFrame> FrameForDevToolsId(const std::string& devtools_frame_id) override;
  cef_engine::devtools::Connection* connection() override { return connection_; }
  std::string page_session_id() override;
  std::string browser_context_id() override;
  void ExpectDroppedLink(const std::string& url) override;
  void OnRequestAnswered(const std::string& request_id, int http_status,
                         cef_errorcode_t error) override;
  void OnDocumentPaused(const cef_engine::protocol::fetch::RequestPausedEvent& event) override;

  // BrowserSessions::Delegate methods:
  std::vector<cef_engine::devtools::Connection::ListenerId> ListenToSession(
      const std::string& session_id) override;
  void OnNavigationRequested(
      const cef_engine::protocol::page::FrameRequestedNavigationEvent& event) override;

 private:
  enum class State { kCreating, kRunning, kClosed };

  BrowserHostImpl(int id, CreateParams params, bool is_popup,
                  cef_engine::devtools::Connection* connection);
  ~BrowserHostImpl() override;

  // UI thread: makes the surface and the interceptor, registers the browser.
  void Init();
  // browser_host_parts.cc: the parts other units build.
  void CreateParts();
  // UI thread: asks the engine for the page target in the request context's storage.
  void CreateTarget(const std::string& browser_context_id);
  // UI thread: the page runs; the browser exists for the application.
  void OnPageReady();
  // Closes a popup the application refused, without letting it load anything.
  void ClosePausedTarget(const cef_engine::devtools::AttachedTarget& target);
  // UI thread: navigates the main frame, telling the interceptor and the load tracker first.
  // `loaded` (when given) is what the navigation's request carries besides its URL.
  void Navigate(const std::string& frame_id, const std::string& url,
                cef_transition_type_t transition,
                std::optional<LoadedRequest> loaded = std::nullopt);
  // Sends the navigation of `frame_id` to `session_id`; when that session is not the page's
  // and fails it (it detached on the way), once more through the page's.
  void SendNavigate(const std::string& frame_id, const std::string& url,
                    const std::string& session_id);
  // Any thread: LoadURL and LoadRequest of a frame.
  void LoadInFrame(const std::string& frame_id, const std::string& url,
                   std::optional<LoadedRequest> loaded);
  void NavigateHistory(const std::optional<NavigationHistory::Entry>& entry);
  // Tells the interceptor and the load tracker that the browser starts this navigation.
  // `navigate_url`: the navigation goes out as Page.navigate to it, whose answer tells its
  // failure.
  void NoteNavigation(const std::string& frame_id, cef_transition_type_t transition,
                      std::optional<LoadedRequest> loaded = std::nullopt,
                      const std::string& navigate_url = "");
  // UI thread: Runtime.evaluate of `expression` in `frame_id`'s document, now or once it has
  // one.
  void EvaluateInFrame(const std::string& frame_id, std::string expression, bool user_gesture);
  // UI thread: the page target is gone (closed, or the engine ended): the life-span end.
  void FinishClose();
  // Any thread: has the engine close the page target, without asking the page.
  void CloseTarget();
  // UI thread: drops surface, interceptor, frames and listeners.
  void TearDown();
  // Sends `command` to the page session; the reply goes to `callback` (may be empty).
  template <class Command>
  void SendToPage(const Command& command,
                  cef_engine::devtools::ReplyCallbackOf<Command> callback = nullptr) {
    const std::string session_id = page_session_id();
    if (!session_id.empty()) {
      connection_->Send(command, session_id, std::move(callback));
    } else if (callback) {
      callback({{}, cef_engine::devtools::Error{0, "The page has no session"}});
    }
  }
  // Runs `work` on the UI thread with this browser kept alive.
  void OnUi(std::function<void()> work);
  // Runs `work` at once when called on the UI thread with none of this browser's posted work
  // waiting, so still in order with it; else as OnUi().
  void NowOrOnUi(std::function<void()> work);
  // UI thread; the state is read on any thread under the lock.
  void set_state(State state);

  const int id_;
  const bool is_popup_;
  const bool windowless_;
  cef_engine::devtools::Connection* const connection_;
  const CreateParams params_;
  const CefRefPtr<CefClient> client_;

  // The view or windowless painter and the request interceptor (browser_host_parts.cc).
  std::unique_ptr<BrowserSurface> surface_;
  std::unique_ptr<RequestInterceptor> interceptor_;
  std::unique_ptr<BrowserSessions> sessions_;
  std::unique_ptr<PageController> page_;
  std::unique_ptr<ColorSchemeEmulation> color_scheme_;
  std::shared_ptr<PageAccessibility> accessibility_;
  FrameTable frames_;
  // The one history of the page, kept up to date by the request interceptor.
  const std::shared_ptr<NavigationHistory> history_;

  // The OnUi() work posted and not yet started.
  std::atomic<int> ui_work_waiting_{0};

  std::mutex mutex_;
  State state_ = State::kCreating;
  std::string target_id_;
  std::string page_session_id_;

  // UI thread only:
  std::string pending_url_;
  bool after_created_sent_ = false;
  bool close_requested_ = false;
  bool force_close_requested_ = false;
  // The page target was asked to close (Any thread).
  std::atomic<bool> target_close_sent_{false};
  int next_devtools_message_id_ = 1;

  IMPLEMENT_REFCOUNTING(BrowserHostImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_BROWSER_HOST_IMPL_H_
