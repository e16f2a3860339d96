#ifndef CEF_LIBCEF_DEVTOOLS_CONNECTION_H_
#define CEF_LIBCEF_DEVTOOLS_CONNECTION_H_

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "libcef/devtools/pipe_transport.h"
#include "libcef/devtools/protocol_types.h"

namespace cef_engine::devtools {

// The protocol client over one transport: commands with ids matched to their replies, and
// events handed to the listeners of their session and method, which the connection keeps
// indexed by both (flatten mode: every message carries its session id); EventTable
// (event_table.h) listens with one consumer's handlers. Every callback runs on the transport's reader thread, in the order the
// engine sent the messages, with no lock of the connection held; the caller re-posts to the
// thread the work belongs on. A callback must not destroy the connection.
class Connection : public PipeTransport::Delegate {
 public:
  using ListenerId = uint64_t;
  using ClosedCallback = std::function<void()>;

  // |on_closed| runs once on the reader thread after the stream ended and every pending
  // call was failed.
  Connection(std::unique_ptr<PipeTransport> transport, ClosedCallback on_closed);
  // Close()s.
  ~Connection() override;

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Starts reading. Add the listeners that must see the first events before.
  void Start();

  // Any thread, never waits on the engine: sends |method| with |params| (an object, or null
  // for none) to |session_id| ("" for the browser). |callback| (may be empty) gets exactly
  // one reply: the engine's, or kErrorEngineGone when the connection closes first, or
  // kErrorSessionDetached / kErrorTargetCrashed when the session detaches or its renderer
  // crashes first (the engine never answers those calls). Once closed, returns false after
  // calling |callback| on the calling thread with kErrorEngineGone.
  bool Send(const std::string& method, const Json::Value& params, const std::string& session_id,
            ReplyCallback callback);
  // Like Send(), but waits at most |timeout| for the reply (kErrorTimedOut after that). For
  // tests and threads other than the UI thread; on the reader thread it fails at once with
  // kErrorWrongThread.
  Reply SendSync(const std::string& method, const Json::Value& params,
                 const std::string& session_id, std::chrono::milliseconds timeout);

  // Send() and SendSync() of a command of the typed protocol (protocol/protocol.h).
  template <class Command>
  bool Send(const Command& command, const std::string& session_id,
            ReplyCallbackOf<Command> callback = nullptr) {
    ReplyCallback untyped;
    if (callback) {
      untyped = [callback = std::move(callback)](const Reply& reply) {
        callback(TypedReply<typename Command::Result>(reply));
      };
    }
    return Send(Command::kMethod, ToJson(command), session_id, std::move(untyped));
  }
  template <class Command>
  ReplyOf<typename Command::Result> SendSync(const Command& command,
                                             const std::string& session_id,
                                             std::chrono::milliseconds timeout) {
    return TypedReply<typename Command::Result>(
        SendSync(Command::kMethod, ToJson(command), session_id, timeout));
  }

  // Any thread: |callback| gets every event named |method| ("" for all) of |session_id|
  // (nullopt for every session). Listeners of a session are dropped once the session has
  // detached. A call already under way may still finish after RemoveEventListener().
  ListenerId AddEventListener(const std::string& method, std::optional<std::string> session_id,
                              EventCallback callback);
  void RemoveEventListener(ListenerId id);

  // True once the stream has ended.
  bool IsClosed() const;
  // Ends the stream: pending calls fail with kErrorEngineGone. Never from a callback.
  void Close();

  // PipeTransport::Delegate methods:
  void OnMessage(Json::Value&& message) override;
  void OnTransportClosed() override;

 private:
  struct PendingCall {
    std::string session_id;
    ReplyCallback callback;
  };
  struct Listener {
    ListenerId id;
    std::shared_ptr<EventCallback> callback;
  };
  // The listeners of one session (or of every session) by method; "" for every method.
  using MethodListeners = std::unordered_map<std::string, std::vector<Listener>>;
  struct ListenerPlace {
    std::optional<std::string> session_id;
    std::string method;
  };

  // Both take what they hand on out of `message`.
  void HandleReply(Json::Value& message);
  void HandleEvent(Json::Value& message);
  void DispatchEvent(Event& event);
  // Fails every pending call of |session_id| with |code|.
  void FailPendingOfSession(const std::string& session_id, int code, const std::string& message);
  void DropListenersOfSession(const std::string& session_id);
  // Removes the pending call |id|; whoever removes it answers it.
  std::optional<PendingCall> TakePending(int64_t id);

  const std::unique_ptr<PipeTransport> transport_;
  const ClosedCallback on_closed_;
  std::atomic<int64_t> next_call_id_{1};
  std::atomic<ListenerId> next_listener_id_{1};

  mutable std::mutex mutex_;
  bool closed_ = false;
  std::map<int64_t, PendingCall> pending_;

  std::mutex listeners_mutex_;
  std::unordered_map<std::string, MethodListeners> session_listeners_;  // by session id
  MethodListeners any_session_listeners_;
  std::unordered_map<ListenerId, ListenerPlace> listener_places_;
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_CONNECTION_H_
