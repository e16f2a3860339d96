#ifndef CEF_LIBCEF_NETWORK_REQUEST_INTERCEPTOR_H_
#define CEF_LIBCEF_NETWORK_REQUEST_INTERCEPTOR_H_

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "include/internal/cef_types.h"
#include "libcef/browser/browser_internal.h"
#include "libcef/devtools/connection.h"
#include "libcef/network/navigation_history.h"
#include "libcef/network/loaded_request.h"

namespace cef_internal {

class BrowserInterception;
class ChannelGate;
class DownloadTracker;
class ExecutionContexts;
class MediaAccess;

// The request side of one browser: on every session of the browser it enables the channel
// gate (and, on pages and frames, the navigation, certificate, download and media-access
// events) before the target runs, and hands each request and challenge the engine's
// RequestGate paused for the browser, and each certificate error, channel, download and media
// request, to the browser's client on the threads its callbacks belong on. Made and owned by
// the browser.
class RequestInterceptor : public SessionAgent {
 public:
  // `history` is the browser's navigation history, which the interception keeps up to date;
  // with `grant_media`, camera and microphone requests are granted without asking the client.
  explicit RequestInterceptor(
      BrowserInternal* browser,
      std::shared_ptr<NavigationHistory> history = std::make_shared<NavigationHistory>(),
      bool grant_media = false);
  // Stops listening; what is still under way is failed or dropped.
  ~RequestInterceptor() override;
  RequestInterceptor(const RequestInterceptor&) = delete;
  RequestInterceptor& operator=(const RequestInterceptor&) = delete;

  // Any thread, just before the browser starts a navigation of `devtools_frame_id` itself:
  // its request gets `type`, and the method, headers and body of `loaded` when given. A type
  // with TT_FORWARD_BACK_FLAG marks a history navigation: its source value is the one the
  // history entry was reached with.
  void NoteNavigation(const std::string& devtools_frame_id, cef_transition_type_t type,
                      std::optional<LoadedRequest> loaded = std::nullopt);
  // Asks the engine for the history of the page `session_id`, then runs `then` (may be
  // empty) on the reader thread. Any thread.
  void RefreshHistory(const std::string& session_id, std::function<void()> then);
  // The owner of the browser's page in the engine's RequestGate. Once the interceptor is gone,
  // what is paused for the page stays paused until its target goes.
  std::weak_ptr<BrowserInterception> interception() { return interception_; }

  // SessionAgent methods:
  void OnSessionAttached(
      const std::shared_ptr<cef_engine::devtools::SessionSetUp>& set_up) override;
  void OnSessionDetached(const std::string& session_id) override;

 private:
  using ListenerId = cef_engine::devtools::Connection::ListenerId;

  // Listens to the events of `session_id` ("" for the browser's own) that the interception
  // follows; `frames` for sessions of pages and frames.
  void Listen(const std::string& session_id, bool frames);
  // Keeps `ids` as listeners of `session_id`.
  void Keep(const std::string& session_id, const std::vector<ListenerId>& ids);

  BrowserInternal* const browser_;
  const std::shared_ptr<BrowserInterception> interception_;
  const std::shared_ptr<DownloadTracker> downloads_;
  const std::shared_ptr<ExecutionContexts> contexts_;
  const std::shared_ptr<MediaAccess> media_;
  const std::shared_ptr<ChannelGate> channels_;
  std::mutex mutex_;
  std::map<std::string, std::vector<ListenerId>> listeners_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_REQUEST_INTERCEPTOR_H_
