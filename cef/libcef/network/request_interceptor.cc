/*
 * Connects the sessions of one browser to the helpers that follow its requests, downloads, script
 * contexts, media access and channels. When a session attaches, its listeners are registered first
 * and the protocol domains are enabled after that. The listener ids are kept by session id, with
 * "" for the browser's own, so that a detach or the destructor can remove them. That map is what
 * the mutex guards, and calls to the connection are made outside the lock.
 */
#include "libcef/network/request_interceptor.h"

#include "include/base/cef_logging.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/session_set_up.h"
#include "libcef/network/browser_interception.h"
#include "libcef/network/channel_gate.h"
#include "libcef/network/download_tracker.h"
#include "libcef/network/execution_contexts.h"
#include "libcef/network/media_access.h"

namespace cef_internal {
namespace {

using cef_engine::devtools::SessionSetUp;

namespace page = cef_engine::protocol::page;
namespace security = cef_engine::protocol::security;

}  // namespace

// Members are initialized in the order of their declaration, and this list relies on it:
// interception_ must exist before its context and transitions are handed on, and contexts_ before
// media_ and channels_ share it. Keep that order in the class.
RequestInterceptor::RequestInterceptor(BrowserInternal* browser,
                                       std::shared_ptr<NavigationHistory> history,
                                       bool grant_media)
    : browser_(browser),
      interception_(std::make_shared<BrowserInterception>(browser, std::move(history))),
      downloads_(std::make_shared<DownloadTracker>(interception_->context_ptr(),
                                                   interception_->transitions())),
      contexts_(std::make_shared<ExecutionContexts>()),
      media_(std::make_shared<MediaAccess>(interception_->context_ptr(), contexts_, grant_media)),
      channels_(std::make_shared<ChannelGate>(interception_->context_ptr(), contexts_)) {}

RequestInterceptor::~RequestInterceptor() {
  std::map<std::string, std::vector<ListenerId>> listeners;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes the whole map out under the lock, so that the listeners can be removed without holding
    // it.
    listeners.swap(listeners_);
  }
  for (const auto& [session_id, ids] : listeners) {
    for (ListenerId id : ids)
      browser_->connection()->RemoveEventListener(id);
  }
  interception_->Detach();
}

void RequestInterceptor::NoteNavigation(const std::string& devtools_frame_id,
                                        cef_transition_type_t type,
                                        std::optional<LoadedRequest> loaded) {
  interception_->transitions()->Note(devtools_frame_id, type, std::move(loaded));
}

void RequestInterceptor::RefreshHistory(const std::string& session_id,
                                        std::function<void()> then) {
  // The argument is ignored, so `then` runs whatever it says. Calling an empty std::function would
  // throw, hence the test.
  interception_->RefreshHistory(session_id, [then = std::move(then)](const auto&) {
    if (then)
      then();
  });
}

void RequestInterceptor::OnSessionAttached(const std::shared_ptr<SessionSetUp>& set_up) {
  const std::string& target_type = set_up->target_type();
  const bool frames = set_up->has_documents();
  const bool workers = target_type == "worker" || target_type == "service_worker" ||
                       target_type == "shared_worker";
  // A target with neither documents nor worker code gets no listeners and nothing is enabled on
  // it.
  if (!frames && !workers)
    return;
  bool first_session = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Must be read before Listen, which fills the map. The answer is needed twice: for the
    // browser-wide listeners just below and for enabling downloads at the end.
    first_session = listeners_.empty();
  }
  if (first_session && frames)
    Listen("", false);
  // Comes before the domains are enabled, so that events set off by enabling them already find a
  // listener.
  Listen(set_up->session_id(), frames);

  // Builds a reply handler that names the failed method. The target type is captured by value
  // because the reply can come after this call has returned. A failure is only logged; the
  // remaining steps go on.
  auto log_failure = [target_type](const char* method) {
    return [target_type, method](const auto& reply) {
      if (!reply.ok())
        LOG(ERROR) << "Request interception of a " << target_type << " failed: " << method
                   << ": " << reply.error->message;
    };
  };
  channels_->Enable(*set_up);
  if (!frames)
    return;
  set_up->Enable(page::Enable{}, log_failure(page::Enable::kMethod));
  // Certificate errors of a whole page are followed on its top-level session only.
  if (target_type == "page") {
    set_up->Enable(security::Enable{}, log_failure(security::Enable::kMethod));
    set_up->Send(security::SetOverrideCertificateErrors{.override = true},
                 log_failure(security::SetOverrideCertificateErrors::kMethod));
  }
  media_->Enable(*set_up);
  if (first_session)
    downloads_->Enable(set_up->Part());
}

void RequestInterceptor::OnSessionDetached(const std::string& session_id) {
  std::vector<ListenerId> ids;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = listeners_.find(session_id);
    if (found != listeners_.end()) {
      // Moves the ids out so that the listeners are removed after the lock is released. For an
      // unknown session the list stays empty, and contexts_ is still told.
      ids = std::move(found->second);
      listeners_.erase(found);
    }
  }
  for (ListenerId id : ids)
    browser_->connection()->RemoveEventListener(id);
  contexts_->OnSessionDetached(session_id);
}

void RequestInterceptor::Keep(const std::string& session_id, const std::vector<ListenerId>& ids) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<ListenerId>& kept = listeners_[session_id];
  // Appends, because Listen calls this several times for one session: four times for a page or
  // frame, twice for a worker. Assigning would lose the earlier ids, and their listeners would
  // outlive the session.
  kept.insert(kept.end(), ids.begin(), ids.end());
}

void RequestInterceptor::Listen(const std::string& session_id, bool frames) {
  cef_engine::devtools::Connection* connection = browser_->connection();
  // The browser's own session carries the download events alone; the routes below belong to
  // sessions of targets.
  if (session_id.empty()) {
    Keep("", DownloadTracker::routes().Listen(connection, "", downloads_));
    return;
  }
  Keep(session_id, ChannelGate::routes().Listen(connection, session_id, channels_));
  if (!frames) {
    Keep(session_id, ChannelGate::worker_routes().Listen(connection, session_id, channels_));
    return;
  }
  Keep(session_id, BrowserInterception::frame_routes().Listen(connection, session_id,
                                                               interception_));
  Keep(session_id, ExecutionContexts::routes().Listen(connection, session_id, contexts_));
  Keep(session_id, MediaAccess::routes().Listen(connection, session_id, media_));
}

}  // namespace cef_internal
