#ifndef CEF_LIBCEF_NETWORK_MEDIA_ACCESS_H_
#define CEF_LIBCEF_NETWORK_MEDIA_ACCESS_H_

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// Camera and microphone requests of one browser's pages. A script on every new document
// holds each getUserMedia call until the browser has answered: CefPermissionHandler::
// OnRequestMediaAccessPermission on the UI thread decides, the engine's permission of the
// page's origin is set to that answer, then the call goes on and succeeds or is refused as
// the answer says. Without a handler everything is denied.
class MediaAccess : public std::enable_shared_from_this<MediaAccess> {
 public:
  explicit MediaAccess(std::shared_ptr<InterceptionContext> context);
  MediaAccess(const MediaAccess&) = delete;
  MediaAccess& operator=(const MediaAccess&) = delete;

  // The commands that make `session_id` ask before media capture; `done` runs once all
  // replied. Any thread.
  void Enable(const std::string& session_id, std::function<void()> done);

  using Routes = cef_engine::devtools::EventTable<MediaAccess>;
  // The events of a page or frame session: its bindings and execution contexts.
  static const Routes& routes();

  void OnSessionDetached(const std::string& session_id);

 private:
  // Reader thread.
  void OnBindingCalled(const cef_engine::protocol::runtime::BindingCalledEvent& event,
                       const std::string& session_id);
  void OnContextCreated(const cef_engine::protocol::runtime::ExecutionContextCreatedEvent& event,
                        const std::string& session_id);
  void OnContextDestroyed(
      const cef_engine::protocol::runtime::ExecutionContextDestroyedEvent& event,
      const std::string& session_id);
  void OnContextsCleared(const cef_engine::protocol::runtime::ExecutionContextsClearedEvent& event,
                         const std::string& session_id);

  // Sets the engine's permissions of `origin` to `allowed`, then lets the page's call go on.
  void Answer(const std::string& session_id,
              int context_id,
              int call_id,
              const std::string& origin,
              uint32_t requested,
              uint32_t allowed);

  const std::shared_ptr<InterceptionContext> context_;
  std::mutex mutex_;
  // Frame of each execution context, by session and context id.
  std::map<std::pair<std::string, int>, std::string> context_frames_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_MEDIA_ACCESS_H_
