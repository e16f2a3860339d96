#ifndef CEF_LIBCEF_DEVTOOLS_SESSIONS_H_
#define CEF_LIBCEF_DEVTOOLS_SESSIONS_H_

#include <functional>
#include <optional>
#include <string>

#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol_types.h"

namespace cef_engine::protocol::target {
struct AttachedToTargetEvent;
}

namespace cef_engine::devtools {

// A target the engine attached a flatten-mode session to (Target.attachedToTarget).
struct AttachedTarget {
  std::string session_id;
  std::string target_id;
  std::string type;  // "page", "iframe", "worker", ...
  std::string url;
  std::string opener_id;  // the target that opened it (popups); "" for none
  std::string opener_frame_id;  // the frame of the opener that opened it; "" for none
  std::string browser_context_id;
  bool waiting_for_debugger = false;  // paused until Runtime.runIfWaitingForDebugger
};

// The attached target an attachedToTarget event tells of; nullopt for any other event.
std::optional<AttachedTarget> ParseAttachedToTarget(const Event& event);
AttachedTarget AttachedTargetOf(const protocol::target::AttachedToTargetEvent& event);

using AttachCallback = std::function<void(const std::string& session_id, const Reply& reply)>;

// Attaches a flatten-mode session to |target_id| from the browser session. |callback| gets
// the new session's id ("" when the reply is an error). Returns what Send() returns.
bool AttachToTarget(Connection* connection, const std::string& target_id,
                    AttachCallback callback);

// Has the engine attach related targets of |session_id| (out-of-process iframes, popups,
// workers) in flatten mode; with |wait_for_debugger_on_start| each new one stays paused
// until Runtime.runIfWaitingForDebugger is sent on its session.
bool SetAutoAttach(Connection* connection, const std::string& session_id,
                   bool wait_for_debugger_on_start, ReplyCallback callback);

// Detaches |session_id|; its pending calls fail once the engine reports the detach.
bool DetachFromTarget(Connection* connection, const std::string& session_id,
                      ReplyCallback callback);

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_SESSIONS_H_
