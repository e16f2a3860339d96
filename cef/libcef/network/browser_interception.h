#ifndef CEF_LIBCEF_NETWORK_BROWSER_INTERCEPTION_H_
#define CEF_LIBCEF_NETWORK_BROWSER_INTERCEPTION_H_

#include <memory>
#include <string>

#include "libcef/devtools/protocol_types.h"
#include "libcef/network/interception_context.h"
#include "libcef/network/navigation_transitions.h"
#include "libcef/network/paused_request.h"
#include "libcef/network/response_stage.h"

namespace cef_internal {

// The protocol events of one browser's sessions that its request handling follows: paused
// requests, authentication challenges, certificate errors and the navigation events that tell
// transition types. Reader thread; the handler callbacks are posted to their threads.
class BrowserInterception : public std::enable_shared_from_this<BrowserInterception> {
 public:
  explicit BrowserInterception(BrowserInternal* browser);
  BrowserInterception(const BrowserInterception&) = delete;
  BrowserInterception& operator=(const BrowserInterception&) = delete;

  InterceptionContext& context() { return *context_; }
  const std::shared_ptr<InterceptionContext>& context_ptr() { return context_; }
  const std::shared_ptr<NavigationTransitions>& transitions() { return transitions_; }
  // The browser is going away.
  void Detach();
  // A session is gone.
  void DropSession(const std::string& session_id);

  void OnRequestPaused(const cef_engine::devtools::Event& event);
  void OnAuthRequired(const cef_engine::devtools::Event& event);
  void OnCertificateError(const cef_engine::devtools::Event& event);
  void OnFrameAttached(const cef_engine::devtools::Event& event);
  void OnFrameRequestedNavigation(const cef_engine::devtools::Event& event);
  void OnFrameStartedNavigating(const cef_engine::devtools::Event& event);
  void OnFrameNavigated(const cef_engine::devtools::Event& event);

 private:
  void StartRequest(PausedRequest paused);
  void StartHistoryRequest(PausedRequest paused, NavigationOrigin origin);

  const std::shared_ptr<InterceptionContext> context_;
  const std::shared_ptr<ResponseStage> response_stage_;
  const std::shared_ptr<NavigationTransitions> transitions_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_BROWSER_INTERCEPTION_H_
