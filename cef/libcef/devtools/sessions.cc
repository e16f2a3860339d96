/*
 * Sends the commands that attach, auto-attach and detach sessions, and flattens the engine's
 * attached event into a plain struct. Attach and detach go out with an empty session id, the
 * browser's own session, while auto-attach goes to the session whose related targets are wanted.
 * Typed replies are reduced to the untyped Reply before a caller's callback sees them.
 */
#include "libcef/devtools/sessions.h"

#include "libcef/devtools/protocol/protocol.h"

namespace cef_engine::devtools {

namespace target = protocol::target;

namespace {

// A reply to a command that returns nothing, for the callbacks that take any reply.
ReplyCallbackOf<target::SetAutoAttach> AnswerWithoutResult(ReplyCallback callback) {
  // Stays null instead of becoming a wrapper, which would throw std::bad_function_call when it
  // invoked the empty function.
  if (!callback)
    return nullptr;
  return [callback = std::move(callback)](const ReplyOf<protocol::Empty>& reply) {
    // The result is an empty object on failure too, so only `error` tells the outcomes apart.
    callback(Reply{Json::Value(Json::objectValue), reply.error});
  };
}

}  // namespace

AttachedTarget AttachedTargetOf(const target::AttachedToTargetEvent& event) {
  const target::TargetInfo& info = event.target_info;
  AttachedTarget target;
  target.session_id = event.session_id;
  target.target_id = info.target_id;
  target.type = info.type;
  target.url = info.url;
  // The optional ids collapse to "", so a reader of the struct cannot tell an absent id from an
  // empty one.
  target.opener_id = info.opener_id.value_or("");
  target.opener_frame_id = info.opener_frame_id.value_or("");
  target.browser_context_id = info.browser_context_id.value_or("");
  target.waiting_for_debugger = event.waiting_for_debugger;
  return target;
}

std::optional<AttachedTarget> ParseAttachedToTarget(const Event& event) {
  // Tested before decoding because FromJson() returns nothing that would reveal a mismatch.
  if (event.method != target::AttachedToTargetEvent::kMethod)
    return std::nullopt;
  // Decoding into a local leaves the typed value cached in the event for its listeners untouched.
  target::AttachedToTargetEvent attached;
  FromJson(event.params, &attached);
  return AttachedTargetOf(attached);
}

bool AttachToTarget(Connection* connection, const std::string& target_id,
                    AttachCallback callback) {
  return connection->Send(
      target::AttachToTarget{.target_id = target_id, .flatten = true}, "",
      [callback = std::move(callback)](const ReplyOf<target::AttachToTargetResult>& reply) {
        // On an error the typed result is left as constructed; the details travel in the Reply,
        // whose own result is null either way.
        if (callback)
          callback(reply.result.session_id, Reply{Json::Value(), reply.error});
      });
}

bool SetAutoAttach(Connection* connection, const std::string& session_id,
                   bool wait_for_debugger_on_start, ReplyCallback callback) {
  return connection->Send(
      target::SetAutoAttach{.auto_attach = true,
                            .wait_for_debugger_on_start = wait_for_debugger_on_start,
                            .flatten = true},
      session_id, AnswerWithoutResult(std::move(callback)));
}

bool DetachFromTarget(Connection* connection, const std::string& session_id,
                      ReplyCallback callback) {
  return connection->Send(target::DetachFromTarget{.session_id = session_id}, "",
                          AnswerWithoutResult(std::move(callback)));
}

}  // namespace cef_engine::devtools
