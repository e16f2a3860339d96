#ifndef CEF_LIBCEF_BROWSER_BROWSER_HOST_PAGE_EVENTS_H_
#define CEF_LIBCEF_BROWSER_BROWSER_HOST_PAGE_EVENTS_H_

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/load_tracker.h"

namespace cef_internal {

// The UI-thread side of a browser's page: turns the events of its sessions into frames,
// script contexts and the client's callbacks (load, display, process messages, dialogs,
// popups, crashes), and runs scripts in frames once they have a document.
class BrowserHostImpl::PageEvents : public LoadTracker::Delegate {
 public:
  explicit PageEvents(BrowserHostImpl* browser);
  ~PageEvents() override;

  // The page target attached; `main_frame_id` is its main frame.
  void OnPageAttached(const std::string& main_frame_id);
  // Any thread: true for the events Handle takes (not the screencast's frames, nor the network
  // events of resources other than documents).
  static bool Wants(const cef_engine::devtools::Event& event);
  // Any thread: true for a link that the engine opens in a tab or window of its own.
  static bool OpensTab(const cef_engine::devtools::Event& event);
  // The events of the page's sessions that it wants, in the order the engine sent them.
  void Handle(const cef_engine::devtools::Event& event);
  // The page's renderer ended (Target.targetCrashed status) / the engine ended.
  void OnCrashed(const std::string& status, int error_code);
  void OnTerminated(cef_termination_status_t status, int error_code,
                    const std::string& error_string);
  // Decides a popup of the page before it runs (a tab opened for a link may have started
  // loading): OnOpenURLFromTab for tabs, then OnBeforePopup. True with `params` filled when it
  // may open.
  bool AllowPopup(const cef_engine::devtools::AttachedTarget& target,
                  const std::string& opener_frame_id, CreateParams& params);

  void NoteNavigation(const std::string& frame_id, cef_transition_type_t transition);
  void OnNavigateFailed(const std::string& frame_id, const std::string& loader_id,
                        const std::string& url, const std::string& error_text);
  // Runtime.evaluate in `frame_id`'s document, now or once it has one.
  void Evaluate(const std::string& frame_id, const std::string& expression, bool user_gesture);
  void ApplyZoom(double factor);
  void ApplyMuted(bool muted);
  void DownloadImage(const std::string& url, uint32_t max_image_size,
                     CefRefPtr<CefDownloadImageCallback> callback);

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
  };

  void OnFrameAttached(const Json::Value& params, const std::string& session_id);
  void OnFrameNavigated(const Json::Value& frame, const std::string& session_id);
  void OnFrameDetached(const Json::Value& params);
  void OnChildTarget(const Json::Value& params);
  void OnChildTargetDetached(const std::string& session_id);
  void OnContextCreated(const Json::Value& context, const std::string& session_id);
  void OnContextDestroyed(int context_id, const std::string& session_id);
  void OnBindingCalled(const Json::Value& params, const std::string& session_id);
  void OnFrameworkEvent(const std::string& name, const Json::Value& value);
  // The main frame's title (its URL when it has none).
  void OnTitle(const std::string& title);
  void OnConsoleMessage(const Json::Value& params);
  void OnExceptionThrown(const Json::Value& params);
  void ReportConsoleMessage(cef_log_severity_t level, const std::string& message,
                            const std::string& source, int line);
  void OnDialogOpening(const Json::Value& params, const std::string& session_id);
  void OnDialogClosed();
  void OnWindowOpen(const Json::Value& params);
  void OnRequestedNavigation(const Json::Value& params);
  // A file input asks for files: the platform's panel chooses them.
  void OnFileChooserOpened(const Json::Value& params, const std::string& session_id);
  // The frame with `context_id` in `session_id`; null when none.
  CefRefPtr<FrameImpl> FrameOfContext(int context_id, const std::string& session_id);
  CefRefPtr<FrameImpl> MainFrame();
  // Asks the engine for the history, then runs `then` on the UI thread.
  void RefreshHistory(std::function<void()> then);
  void SendEvaluate(CefRefPtr<FrameImpl> frame, const std::string& expression, bool user_gesture);

  CefRefPtr<CefLoadHandler> load_handler();
  CefRefPtr<CefDisplayHandler> display_handler();
  CefRefPtr<CefRequestHandler> request_handler();
  CefRefPtr<CefLifeSpanHandler> life_span_handler();

  BrowserHostImpl* const browser_;
  std::unique_ptr<LoadTracker> tracker_;
  std::map<std::string, std::vector<std::pair<std::string, bool>>> pending_scripts_;
  std::deque<WindowOpen> window_opens_;
  std::string title_;
  std::vector<std::string> favicons_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_BROWSER_HOST_PAGE_EVENTS_H_
