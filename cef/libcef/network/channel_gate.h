#ifndef CEF_LIBCEF_NETWORK_CHANNEL_GATE_H_
#define CEF_LIBCEF_NETWORK_CHANNEL_GATE_H_

#include <memory>
#include <string>

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"
#include "libcef/network/execution_contexts.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// The channels of one browser's pages that request interception does not see: WebSockets,
// WebSocket streams and WebTransport sessions, by their URL, and the ICE servers of peer
// connections. The gate's script in every document and worker holds each until
// CefResourceRequestHandler::OnBeforeResourceLoad (IO thread; the frame that asked, none in a
// worker) has answered for a request of that URL; a refused one fails as the network would
// fail it. Peer connections gather relayed candidates only, so no datagram goes anywhere but to
// an allowed ICE server. Without a handler every channel opens; once the browser is gone none.
class ChannelGate : public std::enable_shared_from_this<ChannelGate> {
 public:
  ChannelGate(std::shared_ptr<InterceptionContext> context,
              std::shared_ptr<ExecutionContexts> contexts);
  ChannelGate(const ChannelGate&) = delete;
  ChannelGate& operator=(const ChannelGate&) = delete;

  // Any thread: puts the gate into the session of `set_up` before its scripts run: into each
  // new document of a page or iframe, or into a paused worker just before its first script.
  void Enable(cef_engine::devtools::SessionSetUp& set_up);

  using Routes = cef_engine::devtools::EventTable<ChannelGate>;
  // The events of every session: the gate's questions.
  static const Routes& routes();
  // The events of a worker session: its stop before its first script.
  static const Routes& worker_routes();

 private:
  // Reader thread.
  void OnBindingCalled(const cef_engine::protocol::runtime::BindingCalledEvent& event,
                       const std::string& session_id);
  void OnDebuggerPaused(const cef_engine::protocol::debugger::PausedEvent& event,
                        const std::string& session_id);

  // IO thread.
  void Decide(const std::string& session_id, int context_id, const std::string& id,
              const std::string& url);
  void Answer(const std::string& session_id, int context_id, const std::string& id,
              bool allowed);

  const std::shared_ptr<InterceptionContext> context_;
  const std::shared_ptr<ExecutionContexts> contexts_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_CHANNEL_GATE_H_
