/*
 * Matches replies to commands by id and spreads events over the listeners. Send() files a call in
 * pending_ before writing it; the reader thread then brings messages to OnMessage(), which answers
 * the call through HandleReply() or goes through HandleEvent() to DispatchEvent(). A call leaves
 * pending_ under mutex_ and whoever took it out answers it, which keeps it to one reply when the
 * engine's answer, a crash, a detach and a close compete. listeners_mutex_ guards the listener
 * maps separately. Both locks are released before callbacks run, so a callback may send commands
 * or change listeners.
 */
#include "libcef/devtools/connection.h"

#include <algorithm>
#include <condition_variable>
#include <vector>

#include "libcef/devtools/command_writer.h"
#include "libcef/devtools/thread_checks.h"
#include "libcef/devtools/devtools_log.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_engine::devtools {

namespace {

constexpr char kEngineGoneMessage[] = "The engine has closed the DevTools pipe";

Reply ErrorReply(int code, const std::string& message) {
  Reply reply;
  reply.error = Error{code, message};
  return reply;
}

// The reply a message holds; its result is moved out of the message.
Reply ReplyFromMessage(Json::Value& message) {
  const Json::Value& error = message["error"];
  if (error.isObject())
    return ErrorReply(error.get("code", 0).asInt(), error.get("message", "").asString());
  Reply reply;
  Json::Value& result = message["result"];
  // A missing or null result becomes an empty object, so a successful reply does not hold null.
  reply.result = result.isNull() ? Json::Value(Json::objectValue) : std::move(result);
  return reply;
}

void Answer(const ReplyCallback& callback, const Reply& reply) {
  // Callbacks are optional, and calling an empty std::function throws.
  if (callback)
    callback(reply);
}

}  // namespace

Connection::Connection(std::unique_ptr<PipeTransport> transport, ClosedCallback on_closed)
    : transport_(std::move(transport)), on_closed_(std::move(on_closed)) {}

Connection::~Connection() {
  Close();
}

void Connection::Start() {
  transport_->Start(this);
}

bool Connection::Send(const std::string& method, const Json::Value& params,
                      const std::string& session_id, ReplyCallback callback) {
  const int64_t id = next_call_id_++;
  bool registered = false;
  {
    // Filed before the write, since the reader thread may get the reply before transport_->Send()
    // returns. The lock ties closed_ to pending_: the call is either there for OnTransportClosed()
    // to fail, or refused here.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) {
      pending_.emplace(id, PendingCall{session_id, std::move(callback)});
      registered = true;
    }
  }
  if (registered && transport_->Send(WriteCommand(id, method, params, session_id)))
    return true;
  if (registered) {
    // The write failed, so the callback, moved into pending_ above, is taken back to be answered
    // below.
    std::optional<PendingCall> call = TakePending(id);
    if (!call)
      return false;  // the closing connection has answered it
    callback = std::move(call->callback);
  }
  Answer(callback, ErrorReply(kErrorEngineGone, kEngineGoneMessage));
  return false;
}

Reply Connection::SendSync(const std::string& method, const Json::Value& params,
                           const std::string& session_id, std::chrono::milliseconds timeout) {
  // Replies are delivered by this very thread, so waiting on it could only end in the timeout.
  if (transport_->IsReaderThread())
    return ErrorReply(kErrorWrongThread, "SendSync called on the DevTools reader thread");
  struct Waiter {
    std::mutex mutex;
    std::condition_variable condition;
    std::optional<Reply> reply;
  };
  // Shared with the callback because a call stays pending after its timeout: a late reply then
  // still finds a live waiter.
  auto waiter = std::make_shared<Waiter>();
  Send(method, params, session_id, [waiter](const Reply& reply) {
    {
      std::lock_guard<std::mutex> lock(waiter->mutex);
      waiter->reply = reply;
    }
    waiter->condition.notify_all();
  });
  // Locked only after Send(), which may run the callback on this thread and lock the same mutex;
  // the predicate catches a reply that came before the wait.
  std::unique_lock<std::mutex> lock(waiter->mutex);
  if (!waiter->condition.wait_for(lock, timeout, [&] { return waiter->reply.has_value(); }))
    return ErrorReply(kErrorTimedOut, "No reply to " + method + " in time");
  return *waiter->reply;
}

Connection::ListenerId Connection::AddEventListener(const std::string& method,
                                                    std::optional<std::string> session_id,
                                                    EventCallback callback) {
  const ListenerId id = next_listener_id_++;
  Listener listener{id, std::make_shared<EventCallback>(std::move(callback))};
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  MethodListeners& by_method =
      session_id ? session_listeners_[*session_id] : any_session_listeners_;
  by_method[method].push_back(std::move(listener));
  // Lets RemoveEventListener() find the right list from the id alone. session_id is moved from
  // only here, after its last use.
  listener_places_.emplace(id, ListenerPlace{std::move(session_id), method});
  return id;
}

void Connection::RemoveEventListener(ListenerId id) {
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  const auto place = listener_places_.find(id);
  // An id already removed, or dropped with its session, is ignored.
  if (place == listener_places_.end())
    return;
  MethodListeners* by_method = &any_session_listeners_;
  if (place->second.session_id) {
    const auto session = session_listeners_.find(*place->second.session_id);
    by_method = session == session_listeners_.end() ? nullptr : &session->second;
  }
  if (by_method) {
    const auto method = by_method->find(place->second.method);
    if (method != by_method->end()) {
      std::erase_if(method->second, [id](const Listener& listener) { return listener.id == id; });
      if (method->second.empty())
        by_method->erase(method);
    }
  }
  listener_places_.erase(place);
}

bool Connection::IsClosed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

void Connection::Close() {
  transport_->Stop();
}

void Connection::OnMessage(Json::Value&& message) {
  REQUIRE_READER_THREAD();
  if (message.isObject() && message.isMember("id"))
    HandleReply(message);
  else if (message.isObject() && message["method"].isString())
    HandleEvent(message);
  else
    Log(LogSeverity::kWarning, "Dropped a DevTools message that is neither reply nor event");
}

void Connection::OnTransportClosed() {
  REQUIRE_READER_THREAD();
  std::map<int64_t, PendingCall> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    pending.swap(pending_);
  }
  const Reply gone = ErrorReply(kErrorEngineGone, kEngineGoneMessage);
  for (auto& [id, call] : pending)
    Answer(call.callback, gone);
  if (on_closed_)
    on_closed_();
}

void Connection::HandleReply(Json::Value& message) {
  const Json::Value& id = message["id"];
  std::optional<PendingCall> call;
  if (id.isIntegral())
    call = TakePending(id.asInt64());
  // A genuine reply also ends here when a crash or detach has already failed its call.
  if (!call) {
    Log(LogSeverity::kWarning, "Dropped a DevTools reply for no pending call: id " +
                                   id.toStyledString());
    return;
  }
  Answer(call->callback, ReplyFromMessage(message));
}

void Connection::HandleEvent(Json::Value& message) {
  Event event{message["method"].asString(), std::move(message["params"]),
              message.get("sessionId", "").asString()};
  // A crash fails the session's calls before the listeners hear of it. A detach is told to the
  // listeners first; then the calls fail and the listeners go, for the session named in the
  // event's parameters rather than the one the event came on.
  if (event.method == protocol::inspector::TargetCrashedEvent::kMethod)
    FailPendingOfSession(event.session_id, kErrorTargetCrashed, "The target's renderer crashed");
  DispatchEvent(event);
  if (event.method == protocol::target::DetachedFromTargetEvent::kMethod) {
    const std::string session_id =
        event.Decoded<protocol::target::DetachedFromTargetEvent>()->session_id;
    FailPendingOfSession(session_id, kErrorSessionDetached, "The session has detached");
    DropListenersOfSession(session_id);
  }
}

void Connection::DispatchEvent(Event& event) {
  // The copies share ownership of the callbacks, so a listener removed during the dispatch stays
  // alive until its call is over.
  std::vector<Listener> listeners;
  {
    std::lock_guard<std::mutex> lock(listeners_mutex_);
    static const std::string kEveryMethod;
    const std::string* const methods[] = {&event.method, &kEveryMethod};
    auto collect = [&](const MethodListeners& by_method) {
      for (const std::string* method : methods) {
        const auto found = by_method.find(*method);
        if (found != by_method.end())
          listeners.insert(listeners.end(), found->second.begin(), found->second.end());
      }
    };
    const auto session = session_listeners_.find(event.session_id);
    if (session != session_listeners_.end())
      collect(session->second);
    collect(any_session_listeners_);
  }
  // In the order they were added.
  std::sort(listeners.begin(), listeners.end(),
            [](const Listener& a, const Listener& b) { return a.id < b.id; });
  // With listeners 3 and 7 of the session and 5 of every session, the lists give 3, 7, 5, sorted
  // to 3, 5, 7, and listeners_to_come_ counts 2, 1, 0.
  for (size_t i = 0; i < listeners.size(); ++i) {
    event.listeners_to_come_ = listeners.size() - i - 1;
    (*listeners[i].callback)(event);
  }
}

void Connection::FailPendingOfSession(const std::string& session_id, int code,
                                      const std::string& message) {
  // The browser's own calls are filed under "", and an event that names no session must not fail
  // them.
  if (session_id.empty())
    return;
  std::vector<ReplyCallback> orphans;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With calls 4 and 6 on S1 and 5 on S2, failing S1 takes out 4 and 6, in that order, and
    // leaves 5. erase() returns the next position, so only a kept call advances the iterator.
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->second.session_id == session_id) {
        orphans.push_back(std::move(it->second.callback));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
  }
  const Reply failed = ErrorReply(code, message);
  for (const ReplyCallback& callback : orphans)
    Answer(callback, failed);
}

void Connection::DropListenersOfSession(const std::string& session_id) {
  if (session_id.empty())
    return;
  std::lock_guard<std::mutex> lock(listeners_mutex_);
  const auto session = session_listeners_.find(session_id);
  if (session == session_listeners_.end())
    return;
  // The places go first, while the lists still give the ids; otherwise they would outlive the
  // listeners they point to.
  for (const auto& [method, listeners] : session->second) {
    for (const Listener& listener : listeners)
      listener_places_.erase(listener.id);
  }
  session_listeners_.erase(session);
}

std::optional<Connection::PendingCall> Connection::TakePending(int64_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = pending_.find(id);
  if (it == pending_.end())
    return std::nullopt;
  PendingCall call = std::move(it->second);
  pending_.erase(it);
  return call;
}

}  // namespace cef_engine::devtools
