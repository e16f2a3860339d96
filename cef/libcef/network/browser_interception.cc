/*
 * Routes one browser's paused requests, authentication challenges, certificate errors and
 * navigation events to the code that answers them. Navigation events feed transitions_, which a
 * later document request asks for its origin; the history then refines that origin when it depends
 * on a history entry. When the main frame commits, the transition is stored with the current
 * history entry, so that a later history navigation can find it. Work that waits for an engine
 * reply holds shared pointers, so it may finish after the owner has let this object go.
 */
#include "libcef/network/browser_interception.h"

#include "libcef/devtools/thread_checks.h"
#include "libcef/network/auth_request.h"
#include "libcef/network/certificate_error.h"
#include "libcef/network/external_protocol.h"
#include "libcef/network/intercepted_request.h"
#include "libcef/network/response_filter_runner.h"

namespace cef_internal {

namespace page = cef_engine::protocol::page;
using cef_engine::devtools::ReplyOf;

BrowserInterception::BrowserInterception(BrowserInternal* browser,
                                         std::shared_ptr<NavigationHistory> history)
    : context_(std::make_shared<InterceptionContext>(browser)),
      response_stage_(std::make_shared<ResponseStage>()),
      transitions_(std::make_shared<NavigationTransitions>()),
      history_(std::move(history)) {}

void BrowserInterception::RefreshHistory(
    const std::string& session_id,
    std::function<void(const ReplyOf<page::GetNavigationHistoryResult>&)> then) {
  // Captures the history and not `this`, so the reply may arrive after this object is gone. The
  // history is updated before `then` runs, so `then` can rely on it; after a failed reply the
  // history stays as it was, but `then` is still called and has to check the reply itself.
  context_->Send(page::GetNavigationHistory{}, session_id,
                 [history = history_, then = std::move(then)](
                     const ReplyOf<page::GetNavigationHistoryResult>& reply) {
                   if (reply.ok())
                     history->Update(reply.result);
                   if (then)
                     then(reply);
                 });
}

void BrowserInterception::Detach() {
  context_->Detach();
}

// static
const BrowserInterception::Routes& BrowserInterception::frame_routes() {
  static const Routes kRoutes = {
      Routes::On(&BrowserInterception::OnCertificateError),
      Routes::On(&BrowserInterception::OnFrameAttached),
      Routes::On(&BrowserInterception::OnFrameRequestedNavigation),
      Routes::On(&BrowserInterception::OnFrameStartedNavigating),
      Routes::On(&BrowserInterception::OnFrameNavigated),
  };
  return kRoutes;
}

void BrowserInterception::OnRequestPaused(cef_engine::protocol::fetch::RequestPausedEvent event,
                                          const std::string& session_id) {
  // Has to come before PausedRequestOf, which is given the event by move.
  if (event.resource_type == cef_engine::protocol::network::ResourceType::kDocument)
    context_->OnDocumentPaused(event);
  PausedRequest paused = PausedRequestOf(std::move(event), session_id);
  if (paused.has_response) {
    // A pause with a response is the second stage of a request: the work kept under its id is
    // fetched here. Without any, the runner still starts with an empty ResponseWork, because the
    // paused response needs an answer either way.
    std::optional<ResponseWork> work = response_stage_->Take(paused.request_id);
    ResponseFilterRunner::Start(context_, std::move(paused), work.value_or(ResponseWork{}));
    return;
  }
  StartRequest(std::move(paused));
}

// Only documents get an origin from transitions_; other resources go on with a default
// NavigationOrigin and so never wait for the history.
void BrowserInterception::StartRequest(PausedRequest paused) {
  NavigationOrigin origin;
  if (paused.is_document())
    origin = transitions_->ForDocumentRequest(paused.frame_id, paused.is_redirect());
  // A redirect goes straight on even if its origin names a history entry, so the history is not
  // asked again for each hop.
  if (origin.needs_history_entry && !paused.is_redirect())
    return StartHistoryRequest(std::move(paused), origin);
  const bool main_frame = !transitions_->IsSubframe(paused.frame_id);
  InterceptedRequest::Start(context_, response_stage_, std::move(paused), origin, main_frame);
}

// Holds the request paused until the engine has told its history. If that fails, the request still
// starts, with the transition it already had.
void BrowserInterception::StartHistoryRequest(PausedRequest paused, NavigationOrigin origin) {
  // The history is asked on the page's session, not on the one OnRequestPaused was given.
  const std::string session_id = context_->page_session_id();
  // std::function needs a copyable callable, so the request is held by pointer and moved out when
  // the reply comes.
  auto shared = std::make_shared<PausedRequest>(std::move(paused));
  auto self = shared_from_this();
  RefreshHistory(session_id, [self, shared, origin](
                                 const ReplyOf<page::GetNavigationHistoryResult>& reply) mutable {
    if (reply.ok())
      origin.transition = self->history_->HistoryTransition(reply.result, shared->url());
    InterceptedRequest::Start(self->context_, self->response_stage_, std::move(*shared), origin,
                              true);
  });
}

void BrowserInterception::OnAuthRequired(const cef_engine::protocol::fetch::AuthRequiredEvent& event,
                                         const std::string& session_id) {
  AuthRequest::Start(context_, event, session_id);
}

void BrowserInterception::OnCertificateError(
    const cef_engine::protocol::security::CertificateErrorEvent& event,
    const std::string& session_id) {
  REQUIRE_READER_THREAD();
  CertificateError::Start(context_, event, session_id);
}

void BrowserInterception::OnFrameAttached(const page::FrameAttachedEvent& event) {
  REQUIRE_READER_THREAD();
  transitions_->OnFrameAttached(event.frame_id);
}

void BrowserInterception::OnFrameRequestedNavigation(
    const page::FrameRequestedNavigationEvent& event) {
  REQUIRE_READER_THREAD();
  transitions_->OnRequested(event.frame_id, event.url, event.reason);
}

void BrowserInterception::OnFrameStartedNavigating(const page::FrameStartedNavigatingEvent& event) {
  REQUIRE_READER_THREAD();
  // An external URL is handed over here and transitions_ is not told that the navigation started,
  // so the early return must stay ahead of OnStarted.
  if (ExternalProtocol::Handles(event.url)) {
    ExternalProtocol::Start(context_, event.frame_id, event.url,
                            !transitions_->IsSubframe(event.frame_id));
    return;
  }
  transitions_->OnStarted(event.frame_id, event.url, event.navigation_type);
}

void BrowserInterception::OnFrameNavigated(const page::FrameNavigatedEvent& event,
                                           const std::string& session_id) {
  REQUIRE_READER_THREAD();
  // A frame with a parent is a subframe; only commits of the main frame are remembered in the
  // history.
  if (event.frame.parent_id)
    return;
  const std::optional<cef_transition_type_t> committed =
      transitions_->TakeCommitted(event.frame.id);
  // Without a transition for this commit there is nothing to remember, so the engine is not asked
  // for its history.
  if (!committed)
    return;
  auto self = shared_from_this();
  const cef_transition_type_t transition = *committed;
  // RefreshHistory updates the history from this same reply first; RememberCurrent then attaches
  // the transition to the entry the reply calls current.
  RefreshHistory(session_id,
                 [self, transition](const ReplyOf<page::GetNavigationHistoryResult>& reply) {
                   if (reply.ok())
                     self->history_->RememberCurrent(reply.result, transition);
                 });
}

}  // namespace cef_internal
