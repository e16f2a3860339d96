/*
 * Takes one paused request through the handler's decisions and answers the engine. A document
 * starts with BeforeBrowse on the UI thread; other requests start at BeforeResourceLoad on the IO
 * thread, where documents join them. From there the request is refused, served by a resource
 * handler, answered as a preflight, or sent on with its changes. Posted steps and callbacks hold a
 * shared reference, which keeps the object alive between threads. A path has to end in an answer,
 * as the engine holds the request until then.
 */
#include "libcef/network/intercepted_request.h"

#include "include/cef_request_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/network/cross_origin_whitelist.h"
#include "libcef/network/fetch_answers.h"
#include "libcef/network/header_names.h"
#include "libcef/network/once_callback.h"
#include "libcef/network/resource_handler_runner.h"
#include "libcef/network/response_impl.h"

namespace cef_internal {
namespace {

// OPTIONS alone is not enough: a page can send that itself, while a preflight also names the
// method it asks for.
bool IsPreflight(const RequestSnapshot& request) {
  return request.method == "OPTIONS" &&
         !FindHeader(request.headers, "Access-Control-Request-Method").empty();
}

}  // namespace

void InterceptedRequest::Start(std::shared_ptr<InterceptionContext> context,
                               std::shared_ptr<ResponseStage> response_stage,
                               PausedRequest paused,
                               const NavigationOrigin& origin,
                               bool main_frame) {
  auto request = std::make_shared<InterceptedRequest>(std::move(context), std::move(response_stage),
                                                      std::move(paused), origin, main_frame);
  if (request->paused_.is_document())
    request->PostStep(TID_UI, &InterceptedRequest::BeforeBrowse);
  else
    request->PostStep(TID_IO, &InterceptedRequest::BeforeResourceLoad);
}

InterceptedRequest::InterceptedRequest(std::shared_ptr<InterceptionContext> context,
                                       std::shared_ptr<ResponseStage> response_stage,
                                       PausedRequest paused,
                                       const NavigationOrigin& origin,
                                       bool main_frame)
    : context_(std::move(context)),
      response_stage_(std::move(response_stage)),
      paused_(std::move(paused)),
      origin_(origin),
      main_frame_(main_frame) {}

void InterceptedRequest::PostStep(CefThreadId thread, void (InterceptedRequest::*step)()) {
  auto self = shared_from_this();
  // If the step cannot be posted, nothing else would answer, so the request is failed at once.
  if (!PostWork(thread, [self, step] { (self.get()->*step)(); }))
    Fail(ERR_FAILED);
}

void InterceptedRequest::BeforeBrowse() {
  REQUIRE_UI_THREAD();
  if (!context_->IsValid())
    return Fail(ERR_ABORTED);
  frame_ = context_->frame(paused_.frame_id);
  CefRefPtr<CefRequestHandler> handler = context_->request_handler();
  if (handler) {
    // A separate request just for this question; BeforeResourceLoad builds its own later.
    CefRefPtr<RequestImpl> request = MakeRequest(paused_, main_frame_, origin_.transition);
    if (origin_.loaded)
      origin_.loaded->ApplyTo(*request);
    request->SetReadOnly();
    if (handler->OnBeforeBrowse(context_->browser(), frame_, request.get(), origin_.user_gesture,
                                paused_.is_redirect())) {
      return Fail(ERR_ABORTED);  // the frame stays where it is
    }
  }
  PostStep(TID_IO, &InterceptedRequest::BeforeResourceLoad);
}

void InterceptedRequest::BeforeResourceLoad() {
  REQUIRE_IO_THREAD();
  if (!context_->IsValid())
    return Fail(ERR_ABORTED);
  if (!frame_)
    frame_ = context_->frame(paused_.frame_id);
  request_ = MakeRequest(paused_, main_frame_, origin_.transition);
  // The engine's version, taken before LoadRequest's data and the handler change request_; SendOn
  // passes it along with the changed one to build the command.
  sent_ = RequestSnapshot::Of(request_.get());
  // What LoadRequest asked for reaches the engine as a change of the request.
  if (origin_.loaded)
    origin_.loaded->ApplyTo(*request_);
  CefRefPtr<CefRequestHandler> request_handler = context_->request_handler();
  if (request_handler) {
    bool disable_default_handling = false;
    handler_ = request_handler->GetResourceRequestHandler(
        context_->browser(), frame_, request_.get(), paused_.is_document(), false,
        FindHeader(sent_.headers, "Origin"), disable_default_handling);
  }
  // With no handler there is no filter, but changes from LoadRequest and the whitelist still
  // apply.
  if (!handler_)
    return SendOn(nullptr);

  auto self = shared_from_this();
  // The lambdas keep this object alive while the handler holds the callback. The handler may
  // continue from another thread, hence the posted step.
  CefRefPtr<OnceCallback> callback = new OnceCallback(
      [self] { self->PostStep(TID_IO, &InterceptedRequest::AfterBeforeResourceLoad); },
      [self] { self->Refuse(); });
  const cef_return_value_t result =
      handler_->OnBeforeResourceLoad(context_->browser(), frame_, request_.get(), callback.get());
  if (result == RV_CONTINUE_ASYNC)
    return;
  // The return value has decided, so the callback must not bring a second answer if the handler
  // kept it or lets it go now.
  callback->Disarm();
  if (result == RV_CANCEL)
    return Refuse();
  AfterBeforeResourceLoad();
}

void InterceptedRequest::Refuse() {
  // A handler that refuses a navigation may send its frame elsewhere (CefFrame::LoadURL, which
  // goes out from the UI thread): that navigation reaches the engine first and replaces this
  // one, whose failure then neither shows nor undoes it.
  if (paused_.is_document())
    PostStep(TID_UI, &InterceptedRequest::FailRefused);
  else
    FailRefused();
}

// Takes no arguments, as PostStep needs of a step, so the error is fixed here.
void InterceptedRequest::FailRefused() {
  Fail(ERR_BLOCKED_BY_CLIENT);
}

void InterceptedRequest::AfterBeforeResourceLoad() {
  REQUIRE_IO_THREAD();
  if (!context_->IsValid())
    return Fail(ERR_ABORTED);
  // OnBeforeResourceLoad was the handler's chance to change the request; from here on it is fixed.
  request_->SetReadOnly();
  CefRefPtr<CefBrowser> browser = context_->browser();
  if (CefRefPtr<CefResourceHandler> resource_handler =
          handler_->GetResourceHandler(browser, frame_, request_.get())) {
    ResourceHandlerRunner::Start(context_, paused_.session_id, paused_.request_id, resource_handler,
                                 request_.get());
    return;
  }
  // Asked before the request is sent, so that only filtered responses are held back; the
  // response carries the request's URL only.
  CefRefPtr<CefResponse> response = CreateResponse();
  response->SetURL(request_->GetURL());
  SendOn(handler_->GetResourceResponseFilter(browser, frame_, request_.get(), response));
}

void InterceptedRequest::SendOn(CefRefPtr<CefResponseFilter> filter) {
  REQUIRE_IO_THREAD();
  const RequestSnapshot changed = request_ ? RequestSnapshot::Of(request_.get()) : sent_;
  ResponseWork work{filter, {}};
  // The whitelist is checked against the changed request, so an Origin or URL set by the handler
  // counts.
  if (CrossOriginWhitelist::Get().Allows(FindHeader(changed.headers, "Origin").ToString(),
                                         changed.url)) {
    if (IsPreflight(changed)) {
      // Answered here with 204, so the preflight does not reach the server and no filter applies.
      FulfillRequest(context_, paused_.session_id, paused_.request_id, 204, "No Content",
                     CorsAnswerHeaders(changed.headers), "");
      return;
    }
    work.added_headers = CorsAnswerHeaders(changed.headers);
  }
  auto command = ContinueCommand(paused_.request_id, sent_, changed);
  // The response is paused only when something will be done to it. Expect comes before the command
  // is sent, because the response could otherwise arrive before its work is known.
  if (work.filter || !work.added_headers.empty()) {
    command.intercept_response = true;
    response_stage_->Expect(paused_.request_id, std::move(work));
  }
  ContinueRequest(*context_, paused_.session_id, command);
}

void InterceptedRequest::Fail(cef_errorcode_t error) {
  FailRequest(context_, paused_.session_id, paused_.request_id, error);
}

}  // namespace cef_internal
