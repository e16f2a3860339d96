/*
 * Lets the client allow or refuse channels that a script in the page or worker holds back. Enable
 * puts a binding and the script into a session; the script calls the binding with an id, a kind
 * and a URL, and OnBindingCalled passes these to Decide on the IO thread. Decide asks the client's
 * resource request handler, and Answer evaluates an expression in the asking context that releases
 * or fails the channel. Session id, context id and answer id travel together through all steps,
 * since only the three together name the waiting channel.
 */
#include "libcef/network/channel_gate.h"

#include "include/base/cef_logging.h"
#include "include/cef_request_handler.h"
#include "libcef/browser/thread_util.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"
#include "libcef/network/channel_gate_script.h"
#include "libcef/network/once_callback.h"
#include "libcef/network/request_impl.h"

namespace cef_internal {

using cef_engine::devtools::SessionSetUp;

namespace {

namespace debugger = cef_engine::protocol::debugger;
namespace page = cef_engine::protocol::page;
namespace runtime = cef_engine::protocol::runtime;

// The gate's own ids: digits and dashes.
bool IsAnswerId(const std::string& id) {
  // Answer puts the id unescaped into a quoted JavaScript string, so nothing that could end that
  // string may pass.
  return !id.empty() && id.find_first_not_of("0123456789-") == std::string::npos;
}

}  // namespace

ChannelGate::ChannelGate(std::shared_ptr<InterceptionContext> context,
                         std::shared_ptr<ExecutionContexts> contexts)
    : context_(std::move(context)), contexts_(std::move(contexts)) {}

void ChannelGate::Enable(SessionSetUp& set_up) {
  auto log_failure = [](const auto& reply) {
    if (!reply.ok())
      LOG(ERROR) << "Channels cannot be checked: " << reply.error->message;
  };
  const runtime::AddBinding binding{.name = kChannelGateBinding};
  if (set_up.has_documents()) {
    // The binding goes first: the script returns at once, without installing anything, when it
    // does not find it.
    set_up.Send(binding, log_failure);
    // With run_immediately the script also runs in documents that already exist, not just in those
    // created later.
    set_up.Send(page::AddScriptToEvaluateOnNewDocument{.source = ChannelGateScript(),
                                                       .run_immediately = true},
                log_failure);
    return;
  }
  // A paused worker cannot run a script before its own is loaded, and may answer only once it
  // runs: it is told, ahead of being let run, to stop before its first script
  // (OnDebuggerPaused), and the set-up does not wait for these replies.
  const std::string& session_id = set_up.session_id();
  using Breakpoint = debugger::SetInstrumentationBreakpoint;
  // The order counts here as well: the binding must be there when the script runs at the stop, and
  // the debugger must be enabled before it takes a breakpoint.
  context_->Send(binding, session_id, log_failure);
  context_->Send(debugger::Enable{}, session_id, log_failure);
  context_->Send(Breakpoint{.instrumentation = Breakpoint::Instrumentation::kBeforeScriptExecution},
                 session_id, log_failure);
}

// static
const ChannelGate::Routes& ChannelGate::routes() {
  static const Routes kRoutes = {Routes::On(&ChannelGate::OnBindingCalled)};
  return kRoutes;
}

// static
const ChannelGate::Routes& ChannelGate::worker_routes() {
  static const Routes kRoutes = {Routes::On(&ChannelGate::OnDebuggerPaused)};
  return kRoutes;
}

void ChannelGate::OnDebuggerPaused(const debugger::PausedEvent& event,
                                   const std::string& session_id) {
  auto self = shared_from_this();
  // The worker stands still until Debugger.disable is sent from the reply, so its own first script
  // finds the wrappers in place. A script that throws still gives an ok reply, hence the look at
  // exception_details. After a failure the worker is let run all the same.
  context_->Send(runtime::Evaluate{.expression = ChannelGateScript()}, session_id,
                 [self, session_id](const auto& reply) {
                   if (!reply.ok() || reply.result.exception_details)
                     LOG(ERROR) << "A worker's channels cannot be checked";
                   // Debugger.disable drops the breakpoint and lets the worker run on.
                   self->context_->Send(debugger::Disable{}, session_id);
                 });
}

void ChannelGate::OnBindingCalled(const runtime::BindingCalledEvent& event,
                                  const std::string& session_id) {
  if (event.name != kChannelGateBinding)
    return;
  // "<id>\n<kind>\n<url>"
  const std::string& payload = event.payload;
  // For "7-8-9-1\nice\nstun:host", kind_end is 7 and url_start 11, so the id is "7-8-9-1" and the
  // URL starts at 12. Just the first two newlines separate; the kind is not passed on.
  const size_t kind_end = payload.find('\n');
  const size_t url_start =
      kind_end == std::string::npos ? kind_end : payload.find('\n', kind_end + 1);
  const std::string id = payload.substr(0, kind_end);
  // With fewer than two newlines or a foreign id the call is dropped without an answer.
  if (url_start == std::string::npos || !IsAnswerId(id))
    return;
  const std::string url = payload.substr(url_start + 1);
  const int context_id = event.execution_context_id;
  auto self = shared_from_this();
  // If the task cannot be posted, the channel is refused here, as the script would otherwise wait
  // forever.
  if (!PostWork(TID_IO, [self, session_id, context_id, id, url] {
        self->Decide(session_id, context_id, id, url);
      })) {
    Answer(session_id, context_id, id, false);
  }
}

// The checks run in this order: a browser that is gone refuses, a missing handler allows, and
// otherwise the handler's result decides. Each path leads to an Answer, except that an
// asynchronous one leaves it to the callback.
void ChannelGate::Decide(const std::string& session_id, int context_id, const std::string& id,
                         const std::string& url) {
  if (!context_->IsValid())
    return Answer(session_id, context_id, id, false);
  CefRefPtr<CefRequestHandler> request_handler = context_->request_handler();
  CefRefPtr<CefFrame> frame = context_->frame(contexts_->FrameOf(session_id, context_id));
  // There is no real network request to show the client, so one is made up with the channel's URL
  // as a subresource.
  CefRefPtr<RequestImpl> request = new RequestImpl();
  request->SetURL(url);
  request->SetResourceType(RT_SUB_RESOURCE);
  request->AssignIdentifier();
  bool disable_default_handling = false;
  CefRefPtr<CefResourceRequestHandler> handler =
      request_handler ? request_handler->GetResourceRequestHandler(
                            context_->browser(), frame, request.get(), false, false, "",
                            disable_default_handling)
                      : nullptr;
  if (!handler)
    return Answer(session_id, context_id, id, true);
  auto self = shared_from_this();
  // The closures hold `self` and copies of the ids, so the client may answer after Decide has
  // returned.
  CefRefPtr<OnceCallback> callback = new OnceCallback(
      [self, session_id, context_id, id] { self->Answer(session_id, context_id, id, true); },
      [self, session_id, context_id, id] { self->Answer(session_id, context_id, id, false); });
  const cef_return_value_t result =
      handler->OnBeforeResourceLoad(context_->browser(), frame, request.get(), callback.get());
  if (result == RV_CONTINUE_ASYNC)
    return;
  // The return value decides now, so the callback is disarmed first; otherwise it could send a
  // second answer for the same id.
  callback->Disarm();
  // RV_CONTINUE alone allows; any other synchronous result refuses.
  Answer(session_id, context_id, id, result == RV_CONTINUE);
}

// Evaluated in the context that asked, because the waiting id is known to the script of that
// global alone.
void ChannelGate::Answer(const std::string& session_id, int context_id, const std::string& id,
                         bool allowed) {
  context_->Send(runtime::Evaluate{.expression = ChannelAnswerExpression(id, allowed),
                                   .context_id = context_id},
                 session_id);
}

}  // namespace cef_internal
