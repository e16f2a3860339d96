#ifndef CEF_LIBCEF_NETWORK_CHANNEL_GATE_SCRIPT_H_
#define CEF_LIBCEF_NETWORK_CHANNEL_GATE_SCRIPT_H_

#include <string>

namespace cef_internal {

// The binding the gate asks through: its payload is "<id>\n<kind>\n<url>", kind "websocket",
// "webtransport" or "ice".
inline constexpr char kChannelGateBinding[] = "__cefChannelGate";

// The script every document and worker runs before its own: WebSocket, WebSocketStream and
// WebTransport open only once the browser allowed their URL, and a peer connection gathers
// relayed candidates only, through ICE servers the browser allowed. What the page can reach
// cannot open a channel without an answer; everything the gate relies on is taken before the
// page's scripts run.
const std::string& ChannelGateScript();

// The expression that gives the page the answer for `id`.
std::string ChannelAnswerExpression(const std::string& id, bool allowed);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_CHANNEL_GATE_SCRIPT_H_
