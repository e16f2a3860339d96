/*
 * Routes each paused request or challenge to the interception that owns its page. Target and frame
 * events, with Own and AddWorker, fill pages_ (id to pages) and owners_ (page to interception).
 * Deliver looks a pause up there and hands it over, parks it in held_, or has Settle answer it
 * when gone_ lists its frame. When a new link makes an owner reachable, the waiting pauses are
 * gathered in a Ready list under mutex_ and run after its release, so an owner's code does not run
 * under the lock.
 */
#include "libcef/network/request_gate.h"

#include <algorithm>

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/thread_checks.h"
#include "libcef/network/browser_interception.h"

namespace cef_internal {
namespace {

namespace fetch = cef_engine::protocol::fetch;
namespace page = cef_engine::protocol::page;
namespace target = cef_engine::protocol::target;

}  // namespace

RequestGate::RequestGate(cef_engine::devtools::Connection* connection)
    : connection_(connection) {
  using Routes = cef_engine::devtools::EventTable<RequestGate>;
  static const Routes kPauses = {
      Routes::On(&RequestGate::OnRequestPaused),
      Routes::On(&RequestGate::OnAuthRequired),
      Routes::On(&RequestGate::OnCreated),
  };
  // Which page a frame or worker belongs to is told on the session of its parent.
  static const Routes kTargets = {
      Routes::On(&RequestGate::OnAttached),
      Routes::On(&RequestGate::OnDetached),
      Routes::On(&RequestGate::OnFrameAttached),
  };
  // The gate outlives its listeners.
  auto call_now = [this](const std::function<void(RequestGate&)>& call) { call(*this); };
  // The empty session id is the browser session, where pauses and new targets are heard; nullopt
  // below listens on every session, since children are announced on those of their parents.
  listeners_ = kPauses.Listen(connection_, std::string(), call_now);
  for (const auto id : kTargets.Listen(connection_, std::nullopt, call_now))
    listeners_.push_back(id);
}

RequestGate::~RequestGate() {
  // The listeners hold a plain `this`, so they have to go before the members do.
  for (const auto id : listeners_)
    connection_->RemoveEventListener(id);
}

// Every request is paused before it is sent; responses for documents, whose status and
// failure the load callbacks tell, and for the requests that ask.
fetch::Enable RequestGate::EnableCommand() {
  return {.patterns = {{{.url_pattern = "*", .request_stage = fetch::RequestStage::kRequest},
                        {.url_pattern = "*",
                         .resource_type = cef_engine::protocol::network::ResourceType::kDocument,
                         .request_stage = fetch::RequestStage::kResponse}}},
          .handle_auth_requests = true};
}

target::SetDiscoverTargets RequestGate::DiscoverCommand() {
  return {.discover = true, .filter = {{{.type = "page"}, {.type = "worker"}}}};
}

void RequestGate::Own(const std::string& page_id, std::weak_ptr<BrowserInterception> owner) {
  Ready ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored before AddToPage, which looks the owner up to release what waits.
    owners_[page_id] = std::move(owner);
    // A page is listed as belonging to itself, so its own id resolves like that of any frame.
    AddToPage(page_id, page_id, ready);
    // AddToPage released only what waits under the page's own id. This pass finds the pauses of
    // its child frames and workers, which were linked earlier but had no owner.
    for (auto it = held_.begin(); it != held_.end();) {
      std::shared_ptr<BrowserInterception> found = OwnerOf(it->first);
      if (!found) {
        ++it;
        continue;
      }
      ready.emplace_back(std::move(found), std::move(it->second));
      it = held_.erase(it);
    }
  }
  Run(ready);
}

void RequestGate::AddWorker(const std::string& target_id, const std::string& page_id) {
  Ready ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The mark matters at the end of the page: OnDetached lets a frame's requests go on but
    // refuses a worker's.
    workers_.insert(target_id);
    AddToPage(target_id, page_id, ready);
  }
  Run(ready);
}

void RequestGate::OnRequestPaused(fetch::RequestPausedEvent event, const std::string&) {
  REQUIRE_READER_THREAD();
  // Copied first, because the event is moved into the closure below.
  const std::string frame_id = event.frame_id;
  Pause pause{.kind = event.resource_type == cef_engine::protocol::network::ResourceType::kDocument
                          ? Pause::Kind::kDocument
                          : Pause::Kind::kRequest,
              .request_id = event.request_id};
  // Mutable because the call moves the event out, so a pause can be delivered only once.
  pause.deliver = [event = std::move(event)](BrowserInterception& owner) mutable {
    owner.OnRequestPaused(std::move(event), "");
  };
  Deliver(frame_id, std::move(pause));
}

void RequestGate::OnAuthRequired(const fetch::AuthRequiredEvent& event, const std::string&) {
  REQUIRE_READER_THREAD();
  Deliver(event.frame_id,
          {.kind = Pause::Kind::kChallenge,
           .request_id = event.request_id,
           .deliver = [event](BrowserInterception& owner) { owner.OnAuthRequired(event, ""); }});
}

void RequestGate::OnCreated(const target::TargetCreatedEvent& event) {
  REQUIRE_READER_THREAD();
  const target::TargetInfo& info = event.target_info;
  if (info.type != "worker")
    return;
  Ready ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The frame it runs for, or the worker that made it.
    const std::optional<std::string>& parent = info.parent_frame_id ? info.parent_frame_id
                                                                    : info.parent_id;
    const auto pages = parent ? pages_.find(*parent) : pages_.end();
    if (pages == pages_.end())
      return;
    // A parent that serves several pages passes on the one linked last.
    const std::string page_id = pages->second.back();
    workers_.insert(info.target_id);
    AddToPage(info.target_id, page_id, ready);
  }
  Run(ready);
}

void RequestGate::OnAttached(const target::AttachedToTargetEvent& event,
                             const std::string& session_id) {
  REQUIRE_READER_THREAD();
  const std::string& target_id = event.target_info.target_id;
  Ready ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string page_id;
    if (session_id.empty()) {
      // A shared worker's page is the one of the browser that takes it (AddWorker).
      if (event.target_info.type != "page")
        return;
      page_id = target_id;
    } else {
      const auto parent = session_pages_.find(session_id);
      if (parent == session_pages_.end())
        return;
      page_id = parent->second;
    }
    // Lets children of this target resolve in turn: page P attached as S1 maps S1 to P, and an
    // iframe attached on S1 as S2 maps S2 to P as well.
    session_pages_[event.session_id] = page_id;
    // Counts only attachments made on the browser session, the same ones OnDetached counts down.
    if (session_id.empty())
      ++page_sessions_[page_id];
    if (event.target_info.type != "page" && event.target_info.type != "iframe")
      workers_.insert(target_id);
    AddToPage(target_id, page_id, ready);
  }
  Run(ready);
}

void RequestGate::OnDetached(const target::DetachedFromTargetEvent& event,
                             const std::string& session_id) {
  REQUIRE_READER_THREAD();
  std::vector<std::pair<Pause, bool>> settled;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = session_pages_.find(event.session_id);
    if (found == session_pages_.end())
      return;
    const std::string page_id = found->second;
    session_pages_.erase(found);
    // A child's frames stay with its page (an iframe's may come back into the page's
    // process); a page's go with it once its last session of the browser's is gone.
    if (!session_id.empty() || --page_sessions_[page_id] > 0)
      return;
    page_sessions_.erase(page_id);
    // True when an owner was ever registered, even if that interception has since been destroyed.
    const bool had_owner = owners_.erase(page_id) > 0;
    for (const std::string& id : ForgetPage(page_id)) {
      const bool worker = workers_.erase(id) > 0;
      const bool let_go = had_owner && !worker;
      // Remembered for requests that arrive later; those already held are settled below by the
      // same rule.
      gone_[id] = let_go;
      const auto [first, last] = held_.equal_range(id);
      for (auto it = first; it != last; ++it)
        settled.emplace_back(std::move(it->second), let_go);
      held_.erase(first, last);
    }
  }
  // The answers are sent after the lock is released.
  for (const auto& [pause, let_go] : settled)
    Settle(pause, let_go);
}

// Returns `gone` first, then each id left without a page. With A gone, a worker of {A, B} stays
// with {B}, while a frame of {A} is returned.
std::vector<std::string> RequestGate::ForgetPage(const std::string& gone) {
  // Child sessions may still map to the page; once dropped, later events on them are ignored.
  std::erase_if(session_pages_, [&](const auto& entry) { return entry.second == gone; });
  std::vector<std::string> orphans = {gone};
  pages_.erase(gone);
  for (auto it = pages_.begin(); it != pages_.end();) {
    std::erase(it->second, gone);
    if (!it->second.empty()) {
      ++it;
      continue;
    }
    orphans.push_back(it->first);
    it = pages_.erase(it);
  }
  return orphans;
}

void RequestGate::OnFrameAttached(const page::FrameAttachedEvent& event,
                                  const std::string& session_id) {
  REQUIRE_READER_THREAD();
  Ready ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto parent = session_pages_.find(session_id);
    if (parent == session_pages_.end())
      return;
    AddToPage(event.frame_id, parent->second, ready);
  }
  Run(ready);
}

void RequestGate::Deliver(const std::string& frame_id, Pause pause) {
  std::shared_ptr<BrowserInterception> owner;
  bool let_go = false;
  {
    // Lookup and holding share one lock: were it released between them, Own could run in the gap,
    // miss this pause and leave it waiting.
    std::lock_guard<std::mutex> lock(mutex_);
    owner = OwnerOf(frame_id);
    if (!owner) {
      const auto gone = gone_.find(frame_id);
      if (gone == gone_.end()) {
        held_.emplace(frame_id, std::move(pause));
        return;
      }
      let_go = gone->second;
    }
  }
  if (owner)
    pause.deliver(*owner);
  else
    Settle(pause, let_go);
}

void RequestGate::Settle(const Pause& pause, bool let_go) {
  // Tested first, since a challenge takes a command of its own and is cancelled whatever `let_go`
  // says.
  if (pause.kind == Pause::Kind::kChallenge) {
    connection_->Send(
        fetch::ContinueWithAuth{
            .request_id = pause.request_id,
            .auth_challenge_response = {
                .response = fetch::AuthChallengeResponse::Response::kCancelAuth}},
        "");
  } else if (let_go && pause.kind == Pause::Kind::kRequest) {
    connection_->Send(fetch::ContinueRequest{.request_id = pause.request_id}, "");
  } else {
    using cef_engine::protocol::network::ErrorReason;
    connection_->Send(
        fetch::FailRequest{.request_id = pause.request_id,
                           .error_reason = ErrorReason::kBlockedByClient},
        "");
  }
}

std::shared_ptr<BrowserInterception> RequestGate::OwnerOf(const std::string& id) {
  const auto pages = pages_.find(id);
  if (pages == pages_.end())
    return nullptr;
  // Goes from the newest page to the oldest: for {A, B} it tries B, then A if B has no living
  // owner. The shared_ptr returned keeps the interception alive until the pause is delivered.
  for (auto page_id = pages->second.rbegin(); page_id != pages->second.rend(); ++page_id) {
    const auto owner = owners_.find(*page_id);
    if (owner == owners_.end())
      continue;
    if (std::shared_ptr<BrowserInterception> alive = owner->second.lock())
      return alive;
  }
  return nullptr;
}

void RequestGate::AddToPage(const std::string& id, const std::string& page_id, Ready& ready) {
  std::vector<std::string>& pages = pages_[id];
  // Puts the page last without listing it twice: adding A to {A, B} gives {B, A}, and adding B
  // changes nothing.
  if (pages.empty() || pages.back() != page_id) {
    std::erase(pages, page_id);
    pages.push_back(page_id);
  }
  std::shared_ptr<BrowserInterception> owner = OwnerOf(id);
  if (!owner)
    return;
  // Equal keys of a multimap keep their insertion order, so the pauses of one frame go out in the
  // order they came.
  const auto [first, last] = held_.equal_range(id);
  for (auto it = first; it != last; ++it)
    ready.emplace_back(owner, std::move(it->second));
  held_.erase(first, last);
}

// Call with `mutex_` released: an owner that called Own or AddWorker from here would otherwise
// deadlock.
void RequestGate::Run(Ready& ready) {
  for (auto& [owner, pause] : ready)
    pause.deliver(*owner);
}

}  // namespace cef_internal
