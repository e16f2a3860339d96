/*
 * Keeps a state for each frame and a record for each document request under way, and derives the
 * load callbacks from them. A navigation first leaves its transition and loader id, its paused
 * requests then leave a status or an error, and the commit and the stop turn these into load start
 * and load end. Errors from requests, cancellations and navigation answers meet in ReportError,
 * which lets one through per loader id. The browser's own navigations must be noted before their
 * events arrive.
 */
#include "libcef/browser/load_tracker.h"

#include <utility>
#include <vector>

#include "libcef/browser/net_error.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {
namespace {

cef_transition_type_t WithFlag(cef_transition_type_t type, int flag) {
  return static_cast<cef_transition_type_t>(type | flag);
}

namespace page = cef_engine::protocol::page;
namespace fetch = cef_engine::protocol::fetch;
using Reason = page::ClientNavigationReason;

// The transition of a navigation the page itself asked for.
cef_transition_type_t TransitionOfReason(Reason reason, bool main_frame) {
  if (reason == Reason::kFormSubmissionGet || reason == Reason::kFormSubmissionPost)
    return TT_FORM_SUBMIT;
  if (reason == Reason::kReload)
    return TT_RELOAD;
  // The page, not the user, caused these, so they carry the redirect flag: a meta refresh gives
  // TT_LINK with the flag in the main frame and TT_MANUAL_SUBFRAME with it in a subframe.
  if (reason == Reason::kHttpHeaderRefresh || reason == Reason::kMetaTagRefresh)
    return WithFlag(main_frame ? TT_LINK : TT_MANUAL_SUBFRAME, TT_CLIENT_REDIRECT_FLAG);
  if (reason == Reason::kInitialFrameNavigation)
    return main_frame ? TT_LINK : TT_AUTO_SUBFRAME;
  return main_frame ? TT_LINK : TT_MANUAL_SUBFRAME;
}

}  // namespace

cef_transition_type_t TransitionOf(cef_engine::protocol::page::TransitionType type) {
  using Type = cef_engine::protocol::page::TransitionType;
  switch (type) {
    case Type::kTyped:
    case Type::kAddressBar:
      return TT_EXPLICIT;
    case Type::kAutoBookmark:
      return TT_AUTO_BOOKMARK;
    case Type::kAutoSubframe:
      return TT_AUTO_SUBFRAME;
    case Type::kManualSubframe:
      return TT_MANUAL_SUBFRAME;
    case Type::kGenerated:
      return TT_GENERATED;
    case Type::kAutoToplevel:
      return TT_AUTO_TOPLEVEL;
    case Type::kFormSubmit:
      return TT_FORM_SUBMIT;
    case Type::kReload:
      return TT_RELOAD;
    case Type::kKeyword:
      return TT_KEYWORD;
    case Type::kKeywordGenerated:
      return TT_KEYWORD_GENERATED;
    // Plain links and types without a case of their own both count as links.
    default:
      return TT_LINK;
  }
}

LoadTracker::LoadTracker(Delegate* delegate, std::string main_frame_id)
    : delegate_(delegate), main_frame_id_(std::move(main_frame_id)) {}

void LoadTracker::NoteNavigation(const std::string& frame_id, cef_transition_type_t transition,
                                 const std::string& navigate_url) {
  FrameLoad& frame = frames_[frame_id];
  // Outranks what the page's own events say when TakeTransition picks the commit's transition.
  frame.noted = transition;
  frame.browser_navigation = true;
  frame.navigate_url = navigate_url;
}

void LoadTracker::OnNavigateAnswered(const std::string& frame_id, const std::string& loader_id,
                                   const std::string& url, const std::string& error_text) {
  FrameLoad& frame = frames_[frame_id];
  // An answer before the navigation started: the engine refused it.
  if (url == frame.navigate_url) {
    frame.browser_navigation = false;
    frame.navigate_url.clear();
  }
  // The loader's failure is told here, so its paused requests no longer have to leave it to the
  // answer. A code of ERR_NONE reports nothing.
  answered_loaders_.erase(loader_id);
  ReportError(frame_id, loader_id, url, NetErrorFromText(error_text), error_text);
}

void LoadTracker::OnRequestedNavigation(const page::FrameRequestedNavigationEvent& event) {
  frames_[event.frame_id].requested =
      TransitionOfReason(event.reason, event.frame_id == main_frame_id_);
}

void LoadTracker::OnStartedNavigating(const page::FrameStartedNavigatingEvent& event) {
  using Type = page::FrameStartedNavigatingEvent::NavigationType;
  FrameLoad& frame = frames_[event.frame_id];
  const Type type = event.navigation_type;
  frame.history = type == Type::kHistorySameDocument || type == Type::kHistoryDifferentDocument ||
                  type == Type::kRestore || type == Type::kRestoreWithPost;
  // A reason already given by OnRequestedNavigation is more exact and stays.
  if ((type == Type::kReload || type == Type::kReloadBypassingCache) && !frame.requested)
    frame.requested = TT_RELOAD;
  // The engine cancels the frame's navigation under way for one the browser starts (within the
  // document too: a refused navigation's handler may send its frame to a fragment of the page
  // it shows) and for one to a new document.
  const bool by_browser = std::exchange(frame.browser_navigation, false);
  // A second event for the loader already known is no new document; otherwise it would cancel that
  // navigation's own request.
  const bool new_document = type != Type::kSameDocument && type != Type::kHistorySameDocument &&
                            event.loader_id != frame.loader_id;
  if (new_document)
    frame.loader_id = event.loader_id;
  // The awaited navigation has started. From here OnDocumentPaused leaves a general failure of
  // this loader to OnNavigateAnswered.
  if (!frame.navigate_url.empty() && event.url == frame.navigate_url) {
    frame.navigate_url.clear();
    if (new_document)
      answered_loaders_.insert(event.loader_id);
  }
  // The pending request still belongs to the previous navigation, as the new one has not paused
  // yet. Its record holds its own loader id, so the error is not charged to the loader just stored
  // in the frame.
  if (by_browser || new_document)
    FailDocumentRequest(frame.pending_request, ERR_ABORTED);
}

void LoadTracker::OnStartedLoading(const std::string& frame_id) {
  frames_[frame_id];
  // Subframes do not change the browser's loading state, and a repeated start is dropped, so the
  // true and false reports alternate.
  if (frame_id != main_frame_id_ || loading_)
    return;
  loading_ = true;
  delegate_->OnLoadingStateChange(true);
}

void LoadTracker::OnNavigated(const page::Frame& committed) {
  answered_loaders_.erase(committed.loader_id);
  FrameLoad& frame = frames_[committed.id];
  const std::string url = CommittedUrl(committed);
  frame.error_document = IsErrorDocument(committed);
  frame.document_announced = false;
  // Taken for an error document too, or the failed navigation's transition would pass to the
  // frame's next commit.
  const cef_transition_type_t transition = TakeTransition(committed.id);
  if (committed.id == main_frame_id_)
    delegate_->OnAddressChange(url);
  // The address has changed, but without the committed mark this document gets neither load start
  // nor load end.
  if (frame.error_document)
    return;
  frame.committed = true;
  delegate_->OnLoadStart(committed.id, url, committed.name.value_or(""), transition);
}

void LoadTracker::OnNavigatedWithinDocument(const page::NavigatedWithinDocumentEvent& event) {
  if (event.frame_id == main_frame_id_)
    delegate_->OnAddressChange(event.url);
}

void LoadTracker::OnContextCreated(
    const cef_engine::protocol::runtime::ExecutionContextDescription& context) {
  // Without aux data both lookups below give null values, which read as "" and false, so the
  // context is passed over. Contexts that are not the frame's default one are skipped too.
  const Json::Value aux = context.aux_data.value_or(Json::Value());
  if (aux["frameId"].asString() != main_frame_id_ || !aux["isDefault"].asBool())
    return;
  FrameLoad& frame = frames_[main_frame_id_];
  // Announces once per commit: OnNavigated clears the mark, and a further default context of the
  // same document finds it set.
  if (!frame.committed || frame.error_document || frame.document_announced)
    return;
  frame.document_announced = true;
  delegate_->OnDocumentAvailableInMainFrame();
}

void LoadTracker::OnStoppedLoading(const std::string& frame_id) {
  FrameLoad& frame = frames_[frame_id];
  // Set between load start and load end only, so a load that stops before any commit gives no load
  // end.
  if (frame.committed) {
    frame.committed = false;
    delegate_->OnLoadEnd(frame_id, frame.http_status);
  }
  if (frame_id != main_frame_id_ || !loading_)
    return;
  loading_ = false;
  delegate_->OnLoadingStateChange(false);
}

void LoadTracker::OnFrameDetached(const page::FrameDetachedEvent& event) {
  // A swapped frame lives on in another process under the same id, so its state and requests must
  // stay.
  if (event.reason == page::FrameDetachedEvent::Reason::kSwap)
    return;
  frames_.erase(event.frame_id);
  // Requests of a removed frame go without an error callback.
  std::erase_if(document_requests_,
                [&](const auto& request) { return request.second.frame_id == event.frame_id; });
}

void LoadTracker::OnDocumentPaused(const fetch::RequestPausedEvent& event) {
  // The event's fields tell the stage: an error reason means the request failed, no status means
  // it has not been sent, and a status means its response came.
  if (event.response_error_reason) {
    const cef_errorcode_t code = NetErrorOf(*event.response_error_reason);
    const auto request = document_requests_.find(event.request_id);
    // The engine's reasons name a few errors only; the answer to the browser's navigation
    // tells the exact one.
    if (code == ERR_FAILED && request != document_requests_.end() &&
        answered_loaders_.contains(request->second.loader_id)) {
      // Dropped without a report, because a report here would mark the loader and silence the
      // exact error that the answer brings.
      TakeDocumentRequest(event.request_id);
      return;
    }
    return FailDocumentRequest(event.request_id, code);
  }
  if (!event.response_status_code)
    return OnDocumentRequest(event);
  const int status = *event.response_status_code;
  // A 200 or 404 ends the request. A 302 only records its status and leaves the request in the
  // map, where the follow-up finds it by its redirected id.
  if (status < 300 || status >= 400)
    return OnRequestAnswered(event.request_id, status, ERR_NONE);
  // A redirect: the request goes on as a new one, which takes its place.
  frames_[event.frame_id].http_status = status;
}

void LoadTracker::OnDocumentRequest(const fetch::RequestPausedEvent& event) {
  FrameLoad& frame = frames_[event.frame_id];
  // A redirect inherits the loader of the request it replaces, since the frame may have begun
  // another navigation meanwhile. The whole chain then counts as one load for error reports.
  std::string loader_id = frame.loader_id;
  if (event.redirected_request_id) {
    const auto redirected = document_requests_.find(*event.redirected_request_id);
    if (redirected != document_requests_.end()) {
      loader_id = redirected->second.loader_id;
      document_requests_.erase(redirected);
    }
  }
  frame.pending_request = event.request_id;
  // The protocol gives the fragment apart from the URL; joined, they make the failed URL the
  // delegate sees.
  document_requests_[event.request_id] = {
      event.frame_id, loader_id, event.request.url + event.request.url_fragment.value_or("")};
}

void LoadTracker::OnRequestAnswered(const std::string& request_id, int http_status,
                                    cef_errorcode_t error) {
  const auto request = document_requests_.find(request_id);
  if (request == document_requests_.end())
    return;
  // Mapped to a protocol reason and back, so the delegate gets a code that such a reason can
  // express, not necessarily the one passed in.
  if (error != ERR_NONE)
    return FailDocumentRequest(request_id, NetErrorOf(ErrorReasonFor(error)));
  frames_[request->second.frame_id].http_status = http_status;
  TakeDocumentRequest(request_id);
}

void LoadTracker::OnLoadsStopped() {
  // The ids are copied out first, as failing a request changes the frames' state and calls the
  // delegate, which should not happen in the middle of this loop.
  std::vector<std::string> under_way;
  for (const auto& [frame_id, frame] : frames_) {
    if (!frame.pending_request.empty())
      under_way.push_back(frame.pending_request);
  }
  for (const std::string& request_id : under_way)
    FailDocumentRequest(request_id, ERR_ABORTED);
}

std::optional<LoadTracker::DocumentRequest> LoadTracker::TakeDocumentRequest(
    const std::string& request_id) {
  const auto request = document_requests_.find(request_id);
  if (request == document_requests_.end())
    return std::nullopt;
  DocumentRequest taken = std::move(request->second);
  document_requests_.erase(request);
  FrameLoad& frame = frames_[taken.frame_id];
  // A newer request of the frame keeps its place. The argument may be a reference to this very
  // field, as in OnStartedNavigating, so it must not be read after the clear.
  if (frame.pending_request == request_id)
    frame.pending_request.clear();
  return taken;
}

void LoadTracker::FailDocumentRequest(const std::string& request_id, cef_errorcode_t code) {
  // Taking the request out first means that a second failure of the same id finds nothing and
  // stays silent.
  if (const std::optional<DocumentRequest> failed = TakeDocumentRequest(request_id))
    ReportError(failed->frame_id, failed->loader_id, failed->url, code, NetErrorText(code));
}

void LoadTracker::ReportError(const std::string& frame_id, const std::string& loader_id,
                              const std::string& url, cef_errorcode_t code,
                              const std::string& text) {
  // ERR_NONE is tested first so that a success does not mark the loader as reported. If a request
  // of loader L fails with ERR_ABORTED and the navigation's answer then brings an error for L, the
  // insert fails and the delegate hears of one. An error without a loader id cannot be matched and
  // is passed on each time.
  if (code == ERR_NONE || (!loader_id.empty() && !reported_errors_.insert(loader_id).second))
    return;
  delegate_->OnLoadError(frame_id, code, text, url);
}

bool IsErrorDocument(const page::Frame& frame) {
  return !frame.unreachable_url.value_or("").empty();
}

std::string CommittedUrl(const page::Frame& frame) {
  // The test above ensures that the optional holds a value here.
  return IsErrorDocument(frame) ? *frame.unreachable_url
                                : frame.url + frame.url_fragment.value_or("");
}

cef_transition_type_t LoadTracker::TakeTransition(const std::string& frame_id) {
  FrameLoad& frame = frames_[frame_id];
  const bool main_frame = frame_id == main_frame_id_;
  // The browser's own note wins over the page's reason, and the default serves when neither came.
  cef_transition_type_t transition =
      frame.noted     ? *frame.noted
      : frame.requested ? *frame.requested
                        : (main_frame ? TT_LINK : TT_AUTO_SUBFRAME);
  // A history move without a note gives, in the main frame, TT_LINK with TT_FORWARD_BACK_FLAG; a
  // noted transition is used exactly as given.
  if (frame.history && !frame.noted)
    transition = WithFlag(transition, TT_FORWARD_BACK_FLAG);
  // All three describe one navigation and would otherwise colour the frame's next commit.
  frame.noted.reset();
  frame.requested.reset();
  frame.history = false;
  return transition;
}

}  // namespace cef_internal
