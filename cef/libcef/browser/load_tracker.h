#ifndef CEF_LIBCEF_BROWSER_LOAD_TRACKER_H_
#define CEF_LIBCEF_BROWSER_LOAD_TRACKER_H_

#include <map>
#include <set>
#include <optional>
#include <string>

#include "include/internal/cef_types.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

// Turns a page's navigation events and its paused document requests into the load callbacks
// of one browser, in the order a load has them: loading started, address, load start,
// document available, load end, loading stopped; a failed load gives its error once (and an
// address change to the failed URL when the engine shows its error document), as does a
// document request that another navigation of its frame cancelled before its response came.
// UI thread.
class LoadTracker {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void OnLoadingStateChange(bool is_loading) = 0;
    // The main frame's address changed.
    virtual void OnAddressChange(const std::string& url) = 0;
    // `frame_id` committed `url` (`name` is its name attribute).
    virtual void OnLoadStart(const std::string& frame_id, const std::string& url,
                             const std::string& name, cef_transition_type_t transition) = 0;
    virtual void OnLoadEnd(const std::string& frame_id, int http_status_code) = 0;
    virtual void OnLoadError(const std::string& frame_id, cef_errorcode_t error_code,
                             const std::string& error_text, const std::string& failed_url) = 0;
    // The main frame's new document has its script context.
    virtual void OnDocumentAvailableInMainFrame() = 0;
  };

  LoadTracker(Delegate* delegate, std::string main_frame_id);

  // The next navigation of `frame_id` is one the browser itself starts with `transition`; one
  // to `navigate_url` (when set) gets an answer that tells its failure (OnNavigateAnswered).
  void NoteNavigation(const std::string& frame_id, cef_transition_type_t transition,
                      const std::string& navigate_url);
  // The engine answered the browser's navigation to `url` (Page.navigate), with `error_text`
  // when it failed or refused it.
  void OnNavigateAnswered(const std::string& frame_id, const std::string& loader_id,
                        const std::string& url, const std::string& error_text);
  // The load events of the page's sessions.
  void OnRequestedNavigation(const cef_engine::protocol::page::FrameRequestedNavigationEvent& event);
  void OnStartedNavigating(const cef_engine::protocol::page::FrameStartedNavigatingEvent& event);
  void OnStartedLoading(const std::string& frame_id);
  void OnNavigated(const cef_engine::protocol::page::Frame& frame);
  void OnNavigatedWithinDocument(
      const cef_engine::protocol::page::NavigatedWithinDocumentEvent& event);
  void OnContextCreated(const cef_engine::protocol::runtime::ExecutionContextDescription& context);
  void OnStoppedLoading(const std::string& frame_id);
  void OnFrameDetached(const cef_engine::protocol::page::FrameDetachedEvent& event);
  // A document request paused before it is sent, or once its response (or failure) came.
  void OnDocumentPaused(const cef_engine::protocol::fetch::RequestPausedEvent& event);
  // The engine stopped the page's loads for the browser (Page.stopLoading answered): it
  // cancelled every document request under way.
  void OnLoadsStopped();
  // The engine took the browser's own answer to the paused request `request_id`: a failure
  // with `error`, or else a response with `http_status`. Other requests than documents are
  // passed over.
  void OnRequestAnswered(const std::string& request_id, int http_status, cef_errorcode_t error);

 private:
  struct FrameLoad {
    std::optional<cef_transition_type_t> noted;
    std::optional<cef_transition_type_t> requested;
    bool history = false;
    bool committed = false;
    bool error_document = false;
    bool document_announced = false;
    int http_status = 0;
    // The browser sent the frame a navigation that has not started yet, and the URL of the
    // one whose answer is awaited.
    bool browser_navigation = false;
    std::string navigate_url;
    // The loader of the frame's last navigation to a new document, and its request that
    // awaits a response.
    std::string loader_id;
    std::string pending_request;
  };
  struct DocumentRequest {
    std::string frame_id;
    std::string loader_id;
    std::string url;
  };

  void OnDocumentRequest(const cef_engine::protocol::fetch::RequestPausedEvent& event);
  // The document request `request_id`, taken out of those under way.
  std::optional<DocumentRequest> TakeDocumentRequest(const std::string& request_id);
  // The document request `request_id` ended without a response.
  void FailDocumentRequest(const std::string& request_id, cef_errorcode_t code);
  void ReportError(const std::string& frame_id, const std::string& loader_id,
                   const std::string& url, cef_errorcode_t code, const std::string& text);
  // The transition of the commit of `frame_id`, used up by it.
  cef_transition_type_t TakeTransition(const std::string& frame_id);

  Delegate* const delegate_;
  const std::string main_frame_id_;
  bool loading_ = false;
  std::map<std::string, FrameLoad> frames_;
  std::map<std::string, DocumentRequest> document_requests_;  // by request id
  std::set<std::string> reported_errors_;  // loader ids whose error was reported
  std::set<std::string> answered_loaders_;  // loader ids whose failure the answer tells
};

// The transition type of the protocol's page transition.
cef_transition_type_t TransitionOf(cef_engine::protocol::page::TransitionType type);

// True when a committed frame shows the engine's error document.
bool IsErrorDocument(const cef_engine::protocol::page::Frame& frame);
// The URL a committed frame shows: its unreachable URL for an error document.
std::string CommittedUrl(const cef_engine::protocol::page::Frame& frame);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_LOAD_TRACKER_H_
