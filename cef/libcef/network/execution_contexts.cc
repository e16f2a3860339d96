/*
 * Maps a session and context id to a frame id as script contexts come and go. The key needs both
 * parts because two sessions may use the same context id. Entries go one by one when a context is
 * destroyed, or for a whole session when it is cleared or detached; mutex_ guards the map.
 */
#include "libcef/network/execution_contexts.h"

namespace cef_internal {

namespace runtime = cef_engine::protocol::runtime;

// static
const ExecutionContexts::Routes& ExecutionContexts::routes() {
  static const Routes kRoutes = {
      Routes::On(&ExecutionContexts::OnCreated),
      Routes::On(&ExecutionContexts::OnDestroyed),
      Routes::On(&ExecutionContexts::OnCleared),
  };
  return kRoutes;
}

void ExecutionContexts::OnCreated(const runtime::ExecutionContextCreatedEvent& event,
                                  const std::string& session_id) {
  // Without aux data this is a null JSON value, whose frameId reads as an empty string: a context
  // with no frame.
  const Json::Value aux = event.context.aux_data.value_or(Json::Value());
  std::lock_guard<std::mutex> lock(mutex_);
  frames_[{session_id, event.context.id}] = aux["frameId"].asString();
}

void ExecutionContexts::OnDestroyed(const runtime::ExecutionContextDestroyedEvent& event,
                                    const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  frames_.erase({session_id, event.execution_context_id});
}

void ExecutionContexts::OnCleared(const runtime::ExecutionContextsClearedEvent& event,
                                  const std::string& session_id) {
  // mutex_ is not recursive, so the locking is left to the callee.
  OnSessionDetached(session_id);
}

void ExecutionContexts::OnSessionDetached(const std::string& session_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(frames_, [&](const auto& entry) { return entry.first.first == session_id; });
}

std::string ExecutionContexts::FrameOf(const std::string& session_id, int context_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = frames_.find({session_id, context_id});
  return found == frames_.end() ? "" : found->second;
}

}  // namespace cef_internal
