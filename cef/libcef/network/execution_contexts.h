#ifndef CEF_LIBCEF_NETWORK_EXECUTION_CONTEXTS_H_
#define CEF_LIBCEF_NETWORK_EXECUTION_CONTEXTS_H_

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

// The frame of each script context of one browser's page and frame sessions, from the
// engine's context events. Reader thread for the events; any thread for FrameOf.
class ExecutionContexts {
 public:
  ExecutionContexts() = default;
  ExecutionContexts(const ExecutionContexts&) = delete;
  ExecutionContexts& operator=(const ExecutionContexts&) = delete;

  using Routes = cef_engine::devtools::EventTable<ExecutionContexts>;
  // The events of a page or frame session.
  static const Routes& routes();

  void OnSessionDetached(const std::string& session_id);
  // The engine's id of the frame of `context_id` in `session_id`; "" when it has none (a
  // worker) or is not known.
  std::string FrameOf(const std::string& session_id, int context_id);

 private:
  void OnCreated(const cef_engine::protocol::runtime::ExecutionContextCreatedEvent& event,
                 const std::string& session_id);
  void OnDestroyed(const cef_engine::protocol::runtime::ExecutionContextDestroyedEvent& event,
                   const std::string& session_id);
  void OnCleared(const cef_engine::protocol::runtime::ExecutionContextsClearedEvent& event,
                 const std::string& session_id);

  std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::string> frames_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_EXECUTION_CONTEXTS_H_
