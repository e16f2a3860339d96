#ifndef CEF_LIBCEF_BROWSER_PAGE_CONTROLLER_H_
#define CEF_LIBCEF_BROWSER_PAGE_CONTROLLER_H_

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/load_tracker.h"
#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

// The UI-thread side of a browser's page: keeps its frames and script contexts in step with
// the events of its sessions, tells the client (load, display, process messages, dialogs,
// popups, crashes), and runs scripts in frames once they have a document, with the page's zoom
// and mute. UI thread unless a method says otherwise.
class PageController : public LoadTracker::Delegate {
 public:
  explicit PageController(BrowserHostImpl* browser);
  ~PageController() override;

  using Routes = cef_engine::devtools::EventTable<PageController>;

  // The handlers of the events of the page's sessions, which get them in the order the engine
  // sent them.
  static const Routes& routes();
  // True for a link that the engine opens in a tab or window of its own. Any thread.
  static bool OpensTab(const cef_engine::protocol::page::FrameRequestedNavigationEvent& event);

  // The page target attached; `main_frame_id` is its main frame.
  void OnPageAttached(const std::string& main_frame_id);
  // The page's renderer ended (Target.targetCrashed status) / the engine ended.
  void OnCrashed(const std::string& status, int error_code);
  void OnTerminated(cef_termination_status_t status, int error_code,
                    const std::string& error_string);
  // Decides a popup of the page before it runs (a tab opened for a link may have started
  // loading): OnOpenURLFromTab for tabs, then OnBeforePopup. True with `params` filled when it
  // may open.
  bool AllowPopup(const cef_engine::devtools::AttachedTarget& target,
                  const std::string& opener_frame_id, BrowserHostImpl::CreateParams& params);
  // A link to `url` is about to be dropped on the page; the engine opens a tab for it when the
  // page does not take the drop.
  void ExpectDroppedLink(const std::string& url);
  // Before AllowPopup: the link of the popup when it is the tab of a dropped link (taken from
  // the page's opens); nullopt for every other popup.
  std::optional<std::string> TakeDroppedLink();

  // LoadTracker::NoteNavigation.
  void NoteNavigation(const std::string& frame_id, cef_transition_type_t transition,
                      const std::string& navigate_url);
  void OnNavigateAnswered(const std::string& frame_id, const std::string& loader_id,
                        const std::string& url, const std::string& error_text);
  // A document request of the page is paused, before it is sent or with its response; the
  // browser answered the paused request `request_id` itself, or stopped the page's loads
  // (LoadTracker).
  void OnDocumentPaused(const cef_engine::protocol::fetch::RequestPausedEvent& event);
  void OnRequestAnswered(const std::string& request_id, int http_status, cef_errorcode_t error);
  void OnLoadsStopped();
  // Runtime.evaluate in `frame_id`'s document, now or once it has one.
  void Evaluate(const std::string& frame_id, std::string expression, bool user_gesture);
  // CefBrowserHost::Zoom and SetAudioMuted: the page follows now and in every new document.
  void Zoom(cef_zoom_command_t command);
  void SetMuted(bool muted);
  // The page's scrolls and changes reach the browser's accessibility, in every document.
  void WatchAccessibility(bool watch);
  // Any thread: the main frame loads / has had a document.
  bool loading() const { return loading_; }
  bool has_document() const { return has_document_; }
  void DownloadImage(const std::string& url, uint32_t max_image_size,
                     CefRefPtr<CefDownloadImageCallback> callback);
  // CefBrowserHost::SetAutoResizeEnabled: once each document of the main frame has loaded,
  // the display handler hears its size, kept within `min_size` and `max_size`.
  void SetAutoResize(bool enabled, const CefSize& min_size, const CefSize& max_size);

  // LoadTracker::Delegate methods:
  void OnLoadingStateChange(bool is_loading) override;
  void OnAddressChange(const std::string& url) override;
  void OnLoadStart(const std::string& frame_id, const std::string& url, const std::string& name,
                   cef_transition_type_t transition) override;
  void OnLoadEnd(const std::string& frame_id, int http_status_code) override;
  void OnLoadError(const std::string& frame_id, cef_errorcode_t error_code,
                   const std::string& error_text, const std::string& failed_url) override;
  void OnDocumentAvailableInMainFrame() override;

 private:
  // A new browser the page asked for: with window.open or a link's target, or a link to open
  // in a new tab or window (`tab`).
  struct WindowOpen {
    std::string url;
    std::string name;
    std::vector<std::string> features;
    bool user_gesture = false;
    std::optional<cef_window_open_disposition_t> tab;
    bool dropped_link = false;
  };

  // The events of the page's sessions (the load events also go to the load tracker).
  void OnFrameAttached(const cef_engine::protocol::page::FrameAttachedEvent& event,
                       const std::string& session_id);
  void OnFrameNavigated(const cef_engine::protocol::page::FrameNavigatedEvent& event,
                        const std::string& session_id);
  void OnFrameDetached(const cef_engine::protocol::page::FrameDetachedEvent& event);
  void OnFrameRequestedNavigation(
      const cef_engine::protocol::page::FrameRequestedNavigationEvent& event);
  void OnFrameStartedNavigating(
      const cef_engine::protocol::page::FrameStartedNavigatingEvent& event);
  void OnFrameStartedLoading(const cef_engine::protocol::page::FrameStartedLoadingEvent& event);
  void OnFrameStoppedLoading(const cef_engine::protocol::page::FrameStoppedLoadingEvent& event);
  void OnNavigatedWithinDocument(
      const cef_engine::protocol::page::NavigatedWithinDocumentEvent& event);
  void OnChildTarget(const cef_engine::protocol::target::AttachedToTargetEvent& event);
  void OnChildTargetDetached(const cef_engine::protocol::target::DetachedFromTargetEvent& event);
  void OnContextCreated(const cef_engine::protocol::runtime::ExecutionContextCreatedEvent& event,
                        const std::string& session_id);
  void OnContextDestroyed(
      const cef_engine::protocol::runtime::ExecutionContextDestroyedEvent& event,
      const std::string& session_id);
  void OnContextsCleared(const cef_engine::protocol::runtime::ExecutionContextsClearedEvent& event,
                         const std::string& session_id);
  void OnBindingCalled(const cef_engine::protocol::runtime::BindingCalledEvent& event,
                       const std::string& session_id);
  // page_controller_security.cc: the security of the page shown changed.
  void OnVisibleSecurityState(
      const cef_engine::protocol::security::VisibleSecurityStateChangedEvent& event);
  // Drops the script context `context_id` of the frames of `session_id` (every one for -1).
  void DropContexts(int context_id, const std::string& session_id);
  void OnFrameworkEvent(const std::string& name, const Json::Value& value);
  // The main frame's title (its URL when it has none).
  void OnTitle(const std::string& title);
  void OnConsoleMessage(const cef_engine::protocol::runtime::ConsoleAPICalledEvent& event);
  void OnExceptionThrown(const cef_engine::protocol::runtime::ExceptionThrownEvent& event);
  void ReportConsoleMessage(cef_log_severity_t level, const std::string& message,
                            const std::string& source, int line);
  void OnDialogOpening(const cef_engine::protocol::page::JavascriptDialogOpeningEvent& event,
                       const std::string& session_id);
  void OnDialogClosed(const cef_engine::protocol::page::JavascriptDialogClosedEvent& event);
  void OnWindowOpen(const cef_engine::protocol::page::WindowOpenEvent& event);
  // A file input asks for files: the platform's panel chooses them.
  void OnFileChooserOpened(const cef_engine::protocol::page::FileChooserOpenedEvent& event,
                           const std::string& session_id);
  CefRefPtr<FrameImpl> MainFrame();
  // Asks the engine for the history, then runs `then` on the UI thread.
  void RefreshHistory(std::function<void()> then);
  // The page's zoom to its main frame's document.
  void ApplyZoom();
  // Runtime.evaluate in `frame`'s context; when the engine no longer has that context,
  // `on_context_gone` (if any) is posted to the UI thread instead of the failure being logged.
  // Gives the expression back once the command went.
  std::string SendEvaluate(CefRefPtr<FrameImpl> frame, std::string expression, bool user_gesture,
                           std::function<void()> on_context_gone = nullptr);
  // An Evaluate sent to `context_id` did not run, as the engine had replaced that context:
  // it goes to the frame's current document, or waits for the next one.
  void OnScriptContextGone(const std::string& frame_id, int context_id, std::string expression,
                           bool user_gesture);
  // In the frames that have a document now; new documents get what the fields say.
  void EvaluateInEveryDocument(const std::string& expression);

  CefRefPtr<CefLoadHandler> load_handler();
  CefRefPtr<CefDisplayHandler> display_handler();
  // Tells the display handler the main frame's content size when auto-resize is on.
  void ReportContentSize();
  CefRefPtr<CefRequestHandler> request_handler();
  CefRefPtr<CefLifeSpanHandler> life_span_handler();

  BrowserHostImpl* const browser_;
  std::unique_ptr<LoadTracker> tracker_;
  std::map<std::string, std::vector<std::pair<std::string, bool>>> pending_scripts_;
  std::deque<WindowOpen> window_opens_;
  std::string dropped_link_;  // ExpectDroppedLink's, until the engine opens its tab
  std::string title_;
  std::vector<std::string> favicons_;
  double zoom_factor_ = 1.0;
  bool muted_ = false;
  bool accessibility_watched_ = false;
  std::optional<std::pair<CefSize, CefSize>> auto_resize_;  // minimum and maximum size
  std::atomic<bool> loading_{false};
  std::atomic<bool> has_document_{false};
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_PAGE_CONTROLLER_H_
