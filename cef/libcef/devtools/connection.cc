#include "libcef/devtools/connection.h"

#include <json/writer.h>

#include <condition_variable>
#include <vector>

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

Reply ReplyFromMessage(const Json::Value& message) {
  const Json::Value& error = message["error"];
  if (error.isObject())
    return ErrorReply(error.get("code", 0).asInt(), error.get("message", "").asString());
  Reply reply;
  reply.result = message.get("result", Json::Value(Json::objectValue));
  return reply;
}

std::string Serialize(const Json::Value& message) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, message);
}

void Answer(const ReplyCallback& callback, const Reply& reply) {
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
  Json::Value message(Json::objectValue);
  message["id"] = Json::Int64(id);
  message["method"] = method;
  if (!params.isNull())
    message["params"] = params;
  if (!session_id.empty())
    message["sessionId"] = session_id;
  bool registered = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) {
      pending_.emplace(id, PendingCall{session_id, std::move(callback)});
      registered = true;
    }
  }
  if (registered && transport_->Send(Serialize(message)))
    return true;
  if (registered) {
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
  if (transport_->IsReaderThread())
    return ErrorReply(kErrorWrongThread, "SendSync called on the DevTools reader thread");
  struct Waiter {
    std::mutex mutex;
    std::condition_variable condition;
    std::optional<Reply> reply;
  };
  auto waiter = std::make_shared<Waiter>();
  Send(method, params, session_id, [waiter](const Reply& reply) {
    {
      std::lock_guard<std::mutex> lock(waiter->mutex);
      waiter->reply = reply;
    }
    waiter->condition.notify_all();
  });
  std::unique_lock<std::mutex> lock(waiter->mutex);
  if (!waiter->condition.wait_for(lock, timeout, [&] { return waiter->reply.has_value(); }))
    return ErrorReply(kErrorTimedOut, "No reply to " + method + " in time");
  return *waiter->reply;
}

Connection::ListenerId Connection::AddEventListener(const std::string& method,
                                                    std::optional<std::string> session_id,
                                                    EventCallback callback) {
  std::lock_guard<std::mutex> lock(mutex_);
  const ListenerId id = next_listener_id_++;
  listeners_.emplace(id, Listener{method, std::move(session_id),
                                  std::make_shared<EventCallback>(std::move(callback))});
  return id;
}

void Connection::RemoveEventListener(ListenerId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  listeners_.erase(id);
}

bool Connection::IsClosed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return closed_;
}

void Connection::Close() {
  transport_->Stop();
}

void Connection::OnMessage(const Json::Value& message) {
  if (message.isObject() && message.isMember("id"))
    HandleReply(message);
  else if (message.isObject() && message["method"].isString())
    HandleEvent(message);
  else
    Log(LogSeverity::kWarning, "Dropped a DevTools message that is neither reply nor event");
}

void Connection::OnTransportClosed() {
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

void Connection::HandleReply(const Json::Value& message) {
  const Json::Value& id = message["id"];
  std::optional<PendingCall> call;
  if (id.isIntegral())
    call = TakePending(id.asInt64());
  if (!call) {
    Log(LogSeverity::kWarning, "Dropped a DevTools reply for no pending call: id " +
                                   Serialize(id));
    return;
  }
  Answer(call->callback, ReplyFromMessage(message));
}

void Connection::HandleEvent(const Json::Value& message) {
  Event event{message["method"].asString(), message.get("params", Json::Value()),
              message.get("sessionId", "").asString()};
  if (event.method == protocol::inspector::TargetCrashedEvent::kMethod)
    FailPendingOfSession(event.session_id, kErrorTargetCrashed, "The target's renderer crashed");
  DispatchEvent(event);
  if (event.method == protocol::target::DetachedFromTargetEvent::kMethod) {
    protocol::target::DetachedFromTargetEvent detached;
    FromJson(event.params, &detached);
    FailPendingOfSession(detached.session_id, kErrorSessionDetached, "The session has detached");
    DropListenersOfSession(detached.session_id);
  }
}

void Connection::DispatchEvent(const Event& event) {
  std::vector<std::shared_ptr<EventCallback>> callbacks;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [id, listener] : listeners_) {
      if ((listener.method.empty() || listener.method == event.method) &&
          (!listener.session_id || *listener.session_id == event.session_id)) {
        callbacks.push_back(listener.callback);
      }
    }
  }
  for (const std::shared_ptr<EventCallback>& callback : callbacks)
    (*callback)(event);
}

void Connection::FailPendingOfSession(const std::string& session_id, int code,
                                      const std::string& message) {
  if (session_id.empty())
    return;
  std::vector<ReplyCallback> orphans;
  {
    std::lock_guard<std::mutex> lock(mutex_);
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
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(listeners_,
                [&](const auto& entry) { return entry.second.session_id == session_id; });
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
