#include "libcef/network/browser_interception.h"

#include "libcef/network/auth_request.h"
#include "libcef/network/certificate_error.h"
#include "libcef/network/external_protocol.h"
#include "libcef/network/intercepted_request.h"
#include "libcef/network/response_filter_runner.h"

namespace cef_internal {

namespace page = cef_engine::protocol::page;
using cef_engine::devtools::ReplyOf;

BrowserInterception::BrowserInterception(BrowserInternal* browser)
    : context_(std::make_shared<InterceptionContext>(browser)),
      response_stage_(std::make_shared<ResponseStage>()),
      transitions_(std::make_shared<NavigationTransitions>()) {}

void BrowserInterception::Detach() {
  context_->Detach();
}

void BrowserInterception::DropSession(const std::string& session_id) {
  response_stage_->DropSession(session_id);
}

void BrowserInterception::OnRequestPaused(const cef_engine::devtools::Event& event) {
  PausedRequest paused = ParsePausedRequest(event);
  if (paused.has_response) {
    std::optional<ResponseWork> work = response_stage_->Take(paused.session_id, paused.request_id);
    ResponseFilterRunner::Start(context_, std::move(paused), work.value_or(ResponseWork{}));
    return;
  }
  StartRequest(std::move(paused));
}

void BrowserInterception::StartRequest(PausedRequest paused) {
  NavigationOrigin origin;
  if (paused.is_document())
    origin = transitions_->ForDocumentRequest(paused.frame_id, paused.is_redirect());
  if (origin.needs_history_entry && !paused.is_redirect())
    return StartHistoryRequest(std::move(paused), origin);
  const bool main_frame = !transitions_->IsSubframe(paused.frame_id);
  InterceptedRequest::Start(context_, response_stage_, std::move(paused), origin, main_frame);
}

void BrowserInterception::StartHistoryRequest(PausedRequest paused, NavigationOrigin origin) {
  const std::string session_id = paused.session_id;
  auto shared = std::make_shared<PausedRequest>(std::move(paused));
  auto self = shared_from_this();
  context_->Send(page::GetNavigationHistory{}, session_id,
                 [self, shared, origin](const ReplyOf<page::GetNavigationHistoryResult>& reply) mutable {
                   if (reply.ok()) {
                     origin.transition =
                         self->transitions_->HistoryTransition(reply.result, shared->url());
                   }
                   InterceptedRequest::Start(self->context_, self->response_stage_,
                                             std::move(*shared), origin, true);
                 });
}

void BrowserInterception::OnAuthRequired(const cef_engine::devtools::Event& event) {
  AuthRequest::Start(context_, event);
}

void BrowserInterception::OnCertificateError(const cef_engine::devtools::Event& event) {
  CertificateError::Start(context_, event);
}

void BrowserInterception::OnFrameAttached(const cef_engine::devtools::Event& event) {
  transitions_->OnFrameAttached(event.params["frameId"].asString());
}

void BrowserInterception::OnFrameRequestedNavigation(const cef_engine::devtools::Event& event) {
  const Json::Value& params = event.params;
  transitions_->OnRequested(params["frameId"].asString(), params["url"].asString(),
                            params["reason"].asString());
}

void BrowserInterception::OnFrameStartedNavigating(const cef_engine::devtools::Event& event) {
  const Json::Value& params = event.params;
  const std::string frame_id = params["frameId"].asString();
  const std::string url = params["url"].asString();
  if (ExternalProtocol::Handles(url)) {
    ExternalProtocol::Start(context_, frame_id, url, !transitions_->IsSubframe(frame_id));
    return;
  }
  transitions_->OnStarted(frame_id, url, params["navigationType"].asString());
}

void BrowserInterception::OnFrameNavigated(const cef_engine::devtools::Event& event) {
  const Json::Value& frame = event.params["frame"];
  if (frame.isMember("parentId"))
    return;
  const std::optional<cef_transition_type_t> committed =
      transitions_->TakeCommitted(frame["id"].asString());
  if (!committed)
    return;
  auto self = shared_from_this();
  const cef_transition_type_t transition = *committed;
  context_->Send(page::GetNavigationHistory{}, event.session_id,
                 [self, transition](const ReplyOf<page::GetNavigationHistoryResult>& reply) {
                   if (!reply.ok())
                     return;
                   const auto& entries = reply.result.entries;
                   const size_t index = static_cast<size_t>(reply.result.current_index);
                   if (index < entries.size())
                     self->transitions_->RememberEntry(entries[index].id, transition);
                 });
}

}  // namespace cef_internal
