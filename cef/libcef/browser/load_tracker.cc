#include "libcef/browser/load_tracker.h"

#include "libcef/browser/net_error.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {
namespace {

cef_transition_type_t WithFlag(cef_transition_type_t type, int flag) {
  return static_cast<cef_transition_type_t>(type | flag);
}

// The transition of a navigation the page itself asked for (Page.ClientNavigationReason).
cef_transition_type_t TransitionOfReason(const std::string& reason, bool main_frame) {
  if (reason == "formSubmissionGet" || reason == "formSubmissionPost")
    return TT_FORM_SUBMIT;
  if (reason == "reload")
    return TT_RELOAD;
  if (reason == "httpHeaderRefresh" || reason == "metaTagRefresh")
    return WithFlag(main_frame ? TT_LINK : TT_MANUAL_SUBFRAME, TT_CLIENT_REDIRECT_FLAG);
  if (reason == "initialFrameNavigation")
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
    default:
      return TT_LINK;
  }
}

LoadTracker::LoadTracker(Delegate* delegate, std::string main_frame_id)
    : delegate_(delegate), main_frame_id_(std::move(main_frame_id)) {}

void LoadTracker::NoteNavigation(const std::string& frame_id, cef_transition_type_t transition) {
  frames_[frame_id].noted = transition;
}

void LoadTracker::OnNavigateFailed(const std::string& frame_id, const std::string& loader_id,
                                   const std::string& url, const std::string& error_text) {
  ReportError(frame_id, loader_id, url, NetErrorFromText(error_text), error_text);
}

void LoadTracker::OnEvent(const cef_engine::devtools::Event& event) {
  const Json::Value& params = event.params;
  const std::string& method = event.method;
  if (method == "Page.frameRequestedNavigation")
    OnRequestedNavigation(params);
  else if (method == "Page.frameStartedNavigating")
    OnStartedNavigating(params);
  else if (method == "Page.frameStartedLoading")
    OnStartedLoading(params["frameId"].asString());
  else if (method == "Page.frameNavigated")
    OnNavigated(params["frame"]);
  else if (method == "Page.navigatedWithinDocument")
    OnNavigatedWithinDocument(params);
  else if (method == "Runtime.executionContextCreated")
    OnContextCreated(params["context"]);
  else if (method == "Page.frameStoppedLoading")
    OnStoppedLoading(params["frameId"].asString());
  else if (method == "Page.frameDetached" && params["reason"].asString() != "swap")
    frames_.erase(params["frameId"].asString());
  else if (method == "Network.requestWillBeSent")
    OnRequestWillBeSent(params);
  else if (method == "Network.responseReceived")
    OnResponseReceived(params);
  else if (method == "Network.loadingFailed")
    OnLoadingFailed(params);
}

void LoadTracker::OnRequestedNavigation(const Json::Value& params) {
  const std::string frame_id = params["frameId"].asString();
  frames_[frame_id].requested =
      TransitionOfReason(params["reason"].asString(), frame_id == main_frame_id_);
}

void LoadTracker::OnStartedNavigating(const Json::Value& params) {
  FrameLoad& frame = frames_[params["frameId"].asString()];
  const std::string type = params["navigationType"].asString();
  frame.history = type.rfind("history", 0) == 0 || type.rfind("restore", 0) == 0;
  if (type.rfind("reload", 0) == 0 && !frame.requested)
    frame.requested = TT_RELOAD;
}

void LoadTracker::OnStartedLoading(const std::string& frame_id) {
  frames_[frame_id];
  if (frame_id != main_frame_id_ || loading_)
    return;
  loading_ = true;
  delegate_->OnLoadingStateChange(true);
}

void LoadTracker::OnNavigated(const Json::Value& frame_json) {
  const std::string frame_id = frame_json["id"].asString();
  FrameLoad& frame = frames_[frame_id];
  const std::string unreachable = frame_json["unreachableUrl"].asString();
  const std::string url = unreachable.empty()
                              ? frame_json["url"].asString() + frame_json["urlFragment"].asString()
                              : unreachable;
  frame.error_document = !unreachable.empty();
  frame.document_announced = false;
  const cef_transition_type_t transition = TakeTransition(frame_id);
  if (frame_id == main_frame_id_)
    delegate_->OnAddressChange(url);
  if (frame.error_document)
    return;
  frame.committed = true;
  delegate_->OnLoadStart(frame_id, url, frame_json["name"].asString(), transition);
}

void LoadTracker::OnNavigatedWithinDocument(const Json::Value& params) {
  if (params["frameId"].asString() == main_frame_id_)
    delegate_->OnAddressChange(params["url"].asString());
}

void LoadTracker::OnContextCreated(const Json::Value& context) {
  const Json::Value& aux = context["auxData"];
  if (aux["frameId"].asString() != main_frame_id_ || !aux["isDefault"].asBool())
    return;
  FrameLoad& frame = frames_[main_frame_id_];
  if (!frame.committed || frame.error_document || frame.document_announced)
    return;
  frame.document_announced = true;
  delegate_->OnDocumentAvailableInMainFrame();
}

void LoadTracker::OnStoppedLoading(const std::string& frame_id) {
  FrameLoad& frame = frames_[frame_id];
  if (frame.committed) {
    frame.committed = false;
    delegate_->OnLoadEnd(frame_id, frame.http_status);
  }
  if (frame_id != main_frame_id_ || !loading_)
    return;
  loading_ = false;
  delegate_->OnLoadingStateChange(false);
}

void LoadTracker::OnRequestWillBeSent(const Json::Value& params) {
  if (params["type"].asString() != "Document")
    return;
  document_requests_[params["requestId"].asString()] = {params["frameId"].asString(),
                                                        params["request"]["url"].asString()};
}

void LoadTracker::OnResponseReceived(const Json::Value& params) {
  if (params["type"].asString() != "Document")
    return;
  frames_[params["frameId"].asString()].http_status = params["response"]["status"].asInt();
  document_requests_.erase(params["requestId"].asString());
}

void LoadTracker::OnLoadingFailed(const Json::Value& params) {
  const std::string request_id = params["requestId"].asString();
  const auto request = document_requests_.find(request_id);
  if (request == document_requests_.end())
    return;
  const std::string text = params["errorText"].asString();
  const cef_errorcode_t code = text.empty() && params["canceled"].asBool()
                                   ? ERR_ABORTED
                                   : NetErrorFromText(text);
  ReportError(request->second.frame_id, request_id, request->second.url, code, text);
  document_requests_.erase(request);
}

void LoadTracker::ReportError(const std::string& frame_id, const std::string& loader_id,
                              const std::string& url, cef_errorcode_t code,
                              const std::string& text) {
  if (code == ERR_NONE || !reported_errors_.insert(loader_id).second)
    return;
  delegate_->OnLoadError(frame_id, code, text, url);
}

cef_transition_type_t LoadTracker::TakeTransition(const std::string& frame_id) {
  FrameLoad& frame = frames_[frame_id];
  const bool main_frame = frame_id == main_frame_id_;
  cef_transition_type_t transition =
      frame.noted     ? *frame.noted
      : frame.requested ? *frame.requested
                        : (main_frame ? TT_LINK : TT_AUTO_SUBFRAME);
  if (frame.history && !frame.noted)
    transition = WithFlag(transition, TT_FORWARD_BACK_FLAG);
  frame.noted.reset();
  frame.requested.reset();
  frame.history = false;
  return transition;
}

}  // namespace cef_internal
