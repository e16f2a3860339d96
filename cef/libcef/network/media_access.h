#ifndef CEF_LIBCEF_NETWORK_MEDIA_ACCESS_H_
#define CEF_LIBCEF_NETWORK_MEDIA_ACCESS_H_

#include <functional>
#include <memory>
#include <string>

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"
#include "libcef/network/execution_contexts.h"
#include "libcef/network/interception_context.h"

namespace cef_internal {

// Camera and microphone requests of one browser's pages. A script on every new document
// holds each getUserMedia call until the browser has answered: CefPermissionHandler::
// OnRequestMediaAccessPermission on the UI thread decides, the engine's permission of the
// page's origin is set to that answer, then the call goes on and succeeds or is refused as
// the answer says. Without a handler everything is denied; granting without asking (the
// engine's --enable-media-stream) allows everything asked.
class MediaAccess : public std::enable_shared_from_this<MediaAccess> {
 public:
  MediaAccess(std::shared_ptr<InterceptionContext> context,
              std::shared_ptr<ExecutionContexts> contexts,
              bool grant_without_asking);
  MediaAccess(const MediaAccess&) = delete;
  MediaAccess& operator=(const MediaAccess&) = delete;

  // The commands that make the session of `set_up` ask before media capture. Any thread.
  void Enable(cef_engine::devtools::SessionSetUp& set_up);

  using Routes = cef_engine::devtools::EventTable<MediaAccess>;
  // The events of a page or frame session: its bindings.
  static const Routes& routes();

 private:
  // Reader thread.
  void OnBindingCalled(const cef_engine::protocol::runtime::BindingCalledEvent& event,
                       const std::string& session_id);

  // Sets the engine's permissions of `origin` to `allowed`, then lets the page's call go on.
  void Answer(const std::string& session_id,
              int context_id,
              int call_id,
              const std::string& origin,
              uint32_t requested,
              uint32_t allowed);

  const std::shared_ptr<InterceptionContext> context_;
  const std::shared_ptr<ExecutionContexts> contexts_;
  const bool grant_without_asking_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_MEDIA_ACCESS_H_
