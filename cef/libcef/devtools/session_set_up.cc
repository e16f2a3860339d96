/*
 * Holds an attached session back behind a barrier that begins with one part, the seal, so that
 * replies arriving while parts are still being handed out cannot start it early. Further parts
 * raise the count, Seal() answers the first one, and whichever answer comes last runs the start
 * callback.
 */
#include "libcef/devtools/session_set_up.h"

#include "libcef/devtools/devtools_log.h"

namespace cef_engine::devtools {

// static
std::shared_ptr<SessionSetUp> SessionSetUp::Begin(Connection* connection, std::string session_id,
                                                  std::string target_type,
                                                  std::function<void()> start) {
  // make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<SessionSetUp>(new SessionSetUp(
      connection, std::move(session_id), std::move(target_type), std::move(start)));
}

// Members are initialized in declaration order, so `barrier_` exists before `sealed_` takes the
// one part it was made to count.
SessionSetUp::SessionSetUp(Connection* connection, std::string session_id,
                           std::string target_type, std::function<void()> start)
    : connection_(connection),
      session_id_(std::move(session_id)),
      target_type_(std::move(target_type)),
      barrier_(ReadyBarrier::Make(1, std::move(start))),
      sealed_(barrier_->Part()) {}

bool SessionSetUp::has_documents() const {
  return target_type_ == "page" || target_type_ == "iframe";
}

std::function<void()> SessionSetUp::Part() {
  // Raises the count, so it is valid only before Seal() or while an earlier part is still
  // unanswered.
  return barrier_->AddPart();
}

void SessionSetUp::Seal() {
  sealed_();
}

bool SessionSetUp::FirstEnable(std::string_view method) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The set keeps views, not copies, so the text behind `method` must outlive this object.
  return enabled_.insert(method).second;
}

void SessionSetUp::LogFailure(const char* method, const Error& error) const {
  Log(LogSeverity::kWarning,
      std::string(method) + " failed on session " + session_id_ + ": " + error.message);
}

}  // namespace cef_engine::devtools
