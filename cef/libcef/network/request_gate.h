#ifndef CEF_LIBCEF_NETWORK_REQUEST_GATE_H_
#define CEF_LIBCEF_NETWORK_REQUEST_GATE_H_

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

class BrowserInterception;

// The engine's one hold on every request, on the browser session, where it is in place before
// any page exists: each request of every frame and worker is paused before it is sent (a
// document once more with its response), and so is each authentication challenge. The gate
// follows which page each frame and worker belongs to and hands what is paused to the
// interception of the browser that owns the page. What belongs to no owned page yet (a popup's
// first document, the first request of a frame not yet told) waits paused until it does. What
// a frame of a page that is gone still sends (its unload handlers' beacons) goes on when the
// page had an owner and it is not a document, as a page's requests did when its own session
// ended; anything else of a page gone, a worker's above all (a service or shared worker may
// outlive the page it was checked for), is refused. Reader thread unless a method says
// otherwise.
class RequestGate {
 public:
  explicit RequestGate(cef_engine::devtools::Connection* connection);
  ~RequestGate();
  RequestGate(const RequestGate&) = delete;
  RequestGate& operator=(const RequestGate&) = delete;

  // The browser session's command that has the engine pause every request here.
  static cef_engine::protocol::fetch::Enable EnableCommand();
  // The browser session's command that tells the gate of pages and dedicated workers as the
  // engine makes them: a worker's own worker fetches its script before it can be attached.
  static cef_engine::protocol::target::SetDiscoverTargets DiscoverCommand();

  // Any thread: what is paused for the page `page_id` goes to `owner` (what waits, at once).
  void Own(const std::string& page_id, std::weak_ptr<BrowserInterception> owner);
  // Any thread: the requests of the worker `target_id`, which the browser session attached,
  // belong to the page `page_id`.
  void AddWorker(const std::string& target_id, const std::string& page_id);

 private:
  // One paused request or challenge, and how an owner takes it.
  struct Pause {
    enum class Kind { kRequest, kDocument, kChallenge };
    Kind kind;
    std::string request_id;
    std::function<void(BrowserInterception& owner)> deliver;
  };
  // Pauses that can go to their owners now.
  using Ready = std::vector<std::pair<std::shared_ptr<BrowserInterception>, Pause>>;

  void OnRequestPaused(cef_engine::protocol::fetch::RequestPausedEvent event,
                       const std::string& session_id);
  void OnAuthRequired(const cef_engine::protocol::fetch::AuthRequiredEvent& event,
                      const std::string& session_id);
  void OnCreated(const cef_engine::protocol::target::TargetCreatedEvent& event);
  void OnAttached(const cef_engine::protocol::target::AttachedToTargetEvent& event,
                  const std::string& session_id);
  void OnDetached(const cef_engine::protocol::target::DetachedFromTargetEvent& event,
                  const std::string& session_id);
  void OnFrameAttached(const cef_engine::protocol::page::FrameAttachedEvent& event,
                       const std::string& session_id);

  // Hands `pause` to the owner of the page of `frame_id`, or holds or settles it.
  void Deliver(const std::string& frame_id, Pause pause);
  // Answers `pause` of a page gone: a request goes on with `let_go`, anything else is refused.
  void Settle(const Pause& pause, bool let_go);
  // With `mutex_` held: the owner of the page `id` belongs to; null when there is none.
  std::shared_ptr<BrowserInterception> OwnerOf(const std::string& id);
  // With `mutex_` held: forgets the page `gone`; the frames and workers that belonged to it
  // alone, and the page itself.
  std::vector<std::string> ForgetPage(const std::string& gone);
  // With `mutex_` held: `id` belongs to `page_id`; what waited for it and can go now is added
  // to `ready`.
  void AddToPage(const std::string& id, const std::string& page_id, Ready& ready);
  static void Run(Ready& ready);

  cef_engine::devtools::Connection* const connection_;
  std::vector<cef_engine::devtools::Connection::ListenerId> listeners_;

  std::mutex mutex_;
  // Frame or worker id -> the pages it belongs to (a service worker may serve several); the
  // last one's owner decides.
  std::map<std::string, std::vector<std::string>> pages_;
  std::map<std::string, std::string> session_pages_;                  // session id -> page id
  std::map<std::string, int> page_sessions_;  // page id -> its sessions of the browser's
  std::set<std::string> workers_;             // the workers among the ids of `pages_`
  std::map<std::string, std::weak_ptr<BrowserInterception>> owners_;  // by page id
  std::multimap<std::string, Pause> held_;                            // by frame id
  // Frames and workers of pages gone -> whether what they still send goes on.
  std::map<std::string, bool> gone_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_REQUEST_GATE_H_
