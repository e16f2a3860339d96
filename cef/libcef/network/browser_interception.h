#ifndef CEF_LIBCEF_NETWORK_BROWSER_INTERCEPTION_H_
#define CEF_LIBCEF_NETWORK_BROWSER_INTERCEPTION_H_

#include <memory>
#include <string>

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/interception_context.h"
#include "libcef/network/navigation_history.h"
#include "libcef/network/navigation_transitions.h"
#include "libcef/network/paused_request.h"
#include "libcef/network/response_stage.h"

namespace cef_internal {

// What one browser's request handling follows: the paused requests and authentication
// challenges the engine's RequestGate hands it, and the certificate errors and navigation
// events (which tell transition types) of the browser's sessions. Reader thread unless a
// method says otherwise; the handler callbacks are posted to their threads.
class BrowserInterception : public std::enable_shared_from_this<BrowserInterception> {
 public:
  // `history` is the browser's one navigation history.
  BrowserInterception(BrowserInternal* browser, std::shared_ptr<NavigationHistory> history);
  BrowserInterception(const BrowserInterception&) = delete;
  BrowserInterception& operator=(const BrowserInterception&) = delete;

  InterceptionContext& context() { return *context_; }
  const std::shared_ptr<InterceptionContext>& context_ptr() { return context_; }
  const std::shared_ptr<NavigationTransitions>& transitions() { return transitions_; }
  // Asks the engine for the history of the page `session_id`: the history takes it, then
  // `then` (may be empty) gets the reply, on the reader thread. Any thread.
  void RefreshHistory(const std::string& session_id,
                      std::function<void(const cef_engine::devtools::ReplyOf<
                                         cef_engine::protocol::page::GetNavigationHistoryResult>&)>
                          then);
  // A paused request of the browser's, answered on `session_id`: handed to the client's
  // handlers, its response to its filter; a document's also to the browser's load tracking.
  // Reader or UI thread.
  void OnRequestPaused(cef_engine::protocol::fetch::RequestPausedEvent event,
                       const std::string& session_id);
  // An authentication challenge of the browser's, answered on `session_id`. Reader or UI
  // thread.
  void OnAuthRequired(const cef_engine::protocol::fetch::AuthRequiredEvent& event,
                      const std::string& session_id);
  // The browser is going away.
  void Detach();

  using Routes = cef_engine::devtools::EventTable<BrowserInterception>;
  // The events of the sessions of pages and frames.
  static const Routes& frame_routes();

 private:
  void OnCertificateError(const cef_engine::protocol::security::CertificateErrorEvent& event,
                          const std::string& session_id);
  void OnFrameAttached(const cef_engine::protocol::page::FrameAttachedEvent& event);
  void OnFrameRequestedNavigation(
      const cef_engine::protocol::page::FrameRequestedNavigationEvent& event);
  void OnFrameStartedNavigating(
      const cef_engine::protocol::page::FrameStartedNavigatingEvent& event);
  void OnFrameNavigated(const cef_engine::protocol::page::FrameNavigatedEvent& event,
                        const std::string& session_id);

  void StartRequest(PausedRequest paused);
  void StartHistoryRequest(PausedRequest paused, NavigationOrigin origin);

  const std::shared_ptr<InterceptionContext> context_;
  const std::shared_ptr<ResponseStage> response_stage_;
  const std::shared_ptr<NavigationTransitions> transitions_;
  const std::shared_ptr<NavigationHistory> history_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_BROWSER_INTERCEPTION_H_
