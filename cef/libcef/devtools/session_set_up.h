#ifndef CEF_LIBCEF_DEVTOOLS_SESSION_SET_UP_H_
#define CEF_LIBCEF_DEVTOOLS_SESSION_SET_UP_H_

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol_types.h"
#include "libcef/devtools/ready_barrier.h"

namespace cef_engine::devtools {

// The set-up of one attached session that waits to run: what each part of the browser sends
// to it before the target may run. Every command sent through the set-up and every part it
// hands out must answer before the session starts; each domain is enabled once, however many
// parts need it. Any thread.
class SessionSetUp : public std::enable_shared_from_this<SessionSetUp> {
 public:
  // `start` runs once, on the thread of the last answer, when everything handed out before
  // and after Seal() has answered.
  static std::shared_ptr<SessionSetUp> Begin(Connection* connection, std::string session_id,
                                             std::string target_type,
                                             std::function<void()> start);

  SessionSetUp(const SessionSetUp&) = delete;
  SessionSetUp& operator=(const SessionSetUp&) = delete;

  const std::string& session_id() const { return session_id_; }
  // "page", "iframe", "worker", ...
  const std::string& target_type() const { return target_type_; }
  // True for the targets that hold documents: pages and iframes.
  bool has_documents() const;

  // A part of the set-up: to be called once what it stands for is done or has failed (later
  // calls do nothing). The session never starts while it is outstanding.
  std::function<void()> Part();

  // Sends `command` to the session; its reply is a part. `then` gets the reply before the
  // part is answered, so what it adds to the set-up is waited for too; without it a failure
  // is logged.
  template <class Command>
  void Send(const Command& command, ReplyCallbackOf<Command> then = nullptr) {
    connection_->Send(command, session_id_,
                      [self = shared_from_this(), part = Part(),
                       then = std::move(then)](const auto& reply) {
                        if (then)
                          then(reply);
                        else if (!reply.ok())
                          self->LogFailure(Command::kMethod, *reply.error);
                        part();
                      });
  }

  // Send()s `command`, the command that enables its domain, unless the domain was enabled on
  // the session already (`then` is not called then). The first caller's parameters hold.
  template <class Command>
  void Enable(const Command& command, ReplyCallbackOf<Command> then = nullptr) {
    static_assert(std::string_view(Command::kMethod).ends_with(".enable"),
                  "Enable() takes the enable command of a domain");
    if (FirstEnable(Command::kMethod))
      Send(command, std::move(then));
  }

  // Every part of the browser has been asked: the session starts once all that was handed
  // out has answered. Only the first call counts.
  void Seal();

 private:
  SessionSetUp(Connection* connection, std::string session_id, std::string target_type,
               std::function<void()> start);

  // True the first time `method` is asked for.
  bool FirstEnable(std::string_view method);
  void LogFailure(const char* method, const Error& error) const;

  Connection* const connection_;
  const std::string session_id_;
  const std::string target_type_;
  // Waits for the parts handed out and for Seal().
  const std::shared_ptr<ReadyBarrier> barrier_;
  const std::function<void()> sealed_;

  std::mutex mutex_;
  std::set<std::string_view> enabled_;  // the enable commands sent
};

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_SESSION_SET_UP_H_
