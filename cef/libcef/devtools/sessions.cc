#include "libcef/devtools/sessions.h"

namespace cef_engine::devtools {

std::optional<AttachedTarget> ParseAttachedToTarget(const Event& event) {
  if (event.method != kAttachedToTargetEvent)
    return std::nullopt;
  const Json::Value& info = event.params["targetInfo"];
  AttachedTarget target;
  target.session_id = event.params.get("sessionId", "").asString();
  target.target_id = info.get("targetId", "").asString();
  target.type = info.get("type", "").asString();
  target.url = info.get("url", "").asString();
  target.opener_id = info.get("openerId", "").asString();
  target.browser_context_id = info.get("browserContextId", "").asString();
  target.waiting_for_debugger = event.params.get("waitingForDebugger", false).asBool();
  return target;
}

bool AttachToTarget(Connection* connection, const std::string& target_id,
                    AttachCallback callback) {
  Json::Value params(Json::objectValue);
  params["targetId"] = target_id;
  params["flatten"] = true;
  return connection->Send("Target.attachToTarget", params, "",
                          [callback = std::move(callback)](const Reply& reply) {
                            if (callback)
                              callback(reply.result.get("sessionId", "").asString(), reply);
                          });
}

bool SetAutoAttach(Connection* connection, const std::string& session_id,
                   bool wait_for_debugger_on_start, ReplyCallback callback) {
  Json::Value params(Json::objectValue);
  params["autoAttach"] = true;
  params["waitForDebuggerOnStart"] = wait_for_debugger_on_start;
  params["flatten"] = true;
  return connection->Send("Target.setAutoAttach", params, session_id, std::move(callback));
}

bool DetachFromTarget(Connection* connection, const std::string& session_id,
                      ReplyCallback callback) {
  Json::Value params(Json::objectValue);
  params["sessionId"] = session_id;
  return connection->Send("Target.detachFromTarget", params, "", std::move(callback));
}

}  // namespace cef_engine::devtools
