#ifndef CEF_LIBCEF_NETWORK_DOCUMENT_GATE_H_
#define CEF_LIBCEF_NETWORK_DOCUMENT_GATE_H_

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/network/paused_request.h"

namespace cef_internal {

// The engine's hold on every document request, on the browser session, where it is in place
// before any page exists. A page's own interception pauses a document first; one it let go on
// passes here at once. A document it never saw (the first one of a popup or tab, which the
// engine may start before the framework has set up the new page) goes to the owner of its
// page, or waits paused until the page has one or is gone. Reader thread unless a method says
// otherwise.
class DocumentGate {
 public:
  // Decides a document paused on the browser session: PausedRequest::session_id is empty.
  using Owner = std::function<void(PausedRequest paused)>;

  explicit DocumentGate(cef_engine::devtools::Connection* connection);
  ~DocumentGate();
  DocumentGate(const DocumentGate&) = delete;
  DocumentGate& operator=(const DocumentGate&) = delete;

  // The browser session's command that has the engine pause every document.
  static cef_engine::protocol::fetch::Enable EnableCommand();

  // Any thread, just before a page's interception lets the document of `frame_id` go on to
  // `url`: its pause here goes on unasked.
  void Passed(const std::string& frame_id, const std::string& url);
  // Any thread: the documents of the page `target_id` that no interception saw go to `owner`
  // (the one held now at once), and so do their responses if the owner asks for them.
  void Own(const std::string& target_id, Owner owner);

 private:
  void OnRequestPaused(cef_engine::protocol::fetch::RequestPausedEvent event,
                       const std::string& session_id);
  void OnDetached(const cef_engine::protocol::target::DetachedFromTargetEvent& event);
  // With `mutex_` held: true once, for a document that an interception passed.
  bool TakePassed(const std::string& frame_id, const std::string& url);

  cef_engine::devtools::Connection* const connection_;
  std::vector<cef_engine::devtools::Connection::ListenerId> listeners_;

  std::mutex mutex_;
  std::multimap<std::string, std::string> passed_;        // frame id -> URL without fragment
  std::map<std::string, Owner> owners_;                   // by page target id
  std::multimap<std::string, PausedRequest> held_;        // by frame id
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_DOCUMENT_GATE_H_
