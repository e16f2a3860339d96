#ifndef CEF_LIBCEF_DEVTOOLS_PROTOCOL_TYPES_H_
#define CEF_LIBCEF_DEVTOOLS_PROTOCOL_TYPES_H_

#include <json/value.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cef_engine::devtools {

// Error codes the client itself gives; the engine's own codes (-32000, -32601 ...) are
// passed on as they come.
inline constexpr int kErrorEngineGone = -1001;       // the pipe closed: Chromium ended
inline constexpr int kErrorSessionDetached = -1002;  // the call's session detached first
inline constexpr int kErrorTimedOut = -1003;         // SendSync waited longer than allowed
inline constexpr int kErrorWrongThread = -1004;      // SendSync called on the reader thread
inline constexpr int kErrorTargetCrashed = -1005;    // the session's renderer crashed first

// A failed call: the protocol's error object, or one of the client's codes above.
struct Error {
  int code = 0;
  std::string message;
};

// The answer to one command: its "result" object, or the error.
struct Reply {
  Json::Value result;
  std::optional<Error> error;

  // True when the engine answered with a result.
  bool ok() const { return !error.has_value(); }
};

class Connection;

// One protocol event; |session_id| is empty for the browser's own session.
class Event {
 public:
  Event(std::string method, Json::Value params, std::string session_id)
      : method(std::move(method)), params(std::move(params)), session_id(std::move(session_id)) {}

  std::string method;
  Json::Value params;
  std::string session_id;

  // Reader thread: |params| as the typed event `Typed` (protocol/protocol.h), decoded once for
  // all the event's listeners that ask. The typed event is never changed: it may be read on
  // any thread.
  template <class Typed>
  std::shared_ptr<const Typed> Decoded() const;
  // Reader thread: the same for a listener that keeps the typed event: decoded into the
  // result when no other listener has asked or will get the event, else a copy.
  template <class Typed>
  Typed Take() const;

 private:
  friend class Connection;
  template <class Typed>
  static inline constexpr char kTypeKey = 0;

  // The listeners that get the event after the one it is handed to now.
  size_t listeners_to_come_ = 0;
  mutable std::shared_ptr<const void> decoded_;
  mutable const void* decoded_type_ = nullptr;
};

template <class Typed>
std::shared_ptr<const Typed> Event::Decoded() const {
  if (decoded_ && decoded_type_ == &kTypeKey<Typed>)
    return std::static_pointer_cast<const Typed>(decoded_);
  auto typed = std::make_shared<Typed>();
  FromJson(params, typed.get());
  decoded_ = typed;
  decoded_type_ = &kTypeKey<Typed>;
  return typed;
}

template <class Typed>
Typed Event::Take() const {
  if (listeners_to_come_ > 0 || decoded_)
    return *Decoded<Typed>();
  Typed typed;
  FromJson(params, &typed);
  return typed;
}

using ReplyCallback = std::function<void(const Reply& reply)>;
using EventCallback = std::function<void(const Event& event)>;

// The answer to a command of the typed protocol (protocol/protocol.h): its result, or the
// error (the result is then left as constructed).
template <class Result>
struct ReplyOf {
  Result result;
  std::optional<Error> error;

  bool ok() const { return !error.has_value(); }
};

template <class Command>
using ReplyCallbackOf = std::function<void(const ReplyOf<typename Command::Result>& reply)>;

// The typed reply of `reply`.
template <class Result>
ReplyOf<Result> TypedReply(const Reply& reply) {
  ReplyOf<Result> typed;
  typed.error = reply.error;
  if (reply.ok())
    FromJson(reply.result, &typed.result);
  return typed;
}

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_PROTOCOL_TYPES_H_
