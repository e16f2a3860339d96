/*
 * Sorts paused document requests three ways: one already passed by a page's interception continues
 * at once, one whose page has an owner goes to that owner, and the rest wait until an owner is set
 * or the page detaches. Passes and owners may arrive from other threads, so one mutex guards all
 * three maps. Owners are called only after it is released.
 */
#include "libcef/network/document_gate.h"

#include "libcef/devtools/event_table.h"
#include "libcef/devtools/thread_checks.h"

namespace cef_internal {
namespace {

namespace fetch = cef_engine::protocol::fetch;

std::string WithoutFragment(const std::string& url) {
  return url.substr(0, url.find('#'));
}

}  // namespace

DocumentGate::DocumentGate(cef_engine::devtools::Connection* connection)
    : connection_(connection) {
  using Routes = cef_engine::devtools::EventTable<DocumentGate>;
  static const Routes kRoutes = {
      Routes::On(&DocumentGate::OnRequestPaused),
      Routes::On(&DocumentGate::OnDetached),
  };
  // The browser session's events; the gate outlives its listeners.
  listeners_ = kRoutes.Listen(connection_, std::string(),
                              [this](const std::function<void(DocumentGate&)>& call) { call(*this); });
}

DocumentGate::~DocumentGate() {
  // The listeners call into this object through a captured pointer, so they have to be removed
  // before it goes.
  for (const auto id : listeners_)
    connection_->RemoveEventListener(id);
}

fetch::Enable DocumentGate::EnableCommand() {
  return {.patterns = {{{.url_pattern = "*",
                         .resource_type = cef_engine::protocol::network::ResourceType::kDocument,
                         .request_stage = fetch::RequestStage::kRequest}}}};
}

void DocumentGate::Passed(const std::string& frame_id, const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  passed_.emplace(frame_id, WithoutFragment(url));
}

void DocumentGate::Own(const std::string& target_id, Owner owner) {
  std::vector<PausedRequest> held;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The owner is registered and the held requests are taken out under one lock, so a request
    // pausing meanwhile is either in this batch or finds the owner itself.
    owners_[target_id] = owner;
    const auto [first, last] = held_.equal_range(target_id);
    for (auto it = first; it != last; ++it)
      held.push_back(std::move(it->second));
    held_.erase(first, last);
  }
  for (PausedRequest& paused : held)
    owner(std::move(paused));
}

void DocumentGate::OnRequestPaused(fetch::RequestPausedEvent event,
                                   const std::string& session_id) {
  REQUIRE_READER_THREAD();
  PausedRequest paused = PausedRequestOf(std::move(event), session_id);
  Owner owner;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the request stage can use up a pass; a pause that carries a response goes on to the
    // owner lookup.
    if (!paused.has_response && TakePassed(paused.frame_id, paused.request.url)) {
      connection_->Send(fetch::ContinueRequest{.request_id = paused.request_id}, "");
      return;
    }
    // Owners are keyed by target id but looked up by frame id: a page's main frame has the same id
    // as its target.
    const auto found = owners_.find(paused.frame_id);
    if (found == owners_.end()) {
      // The key is copied before the request is moved from, since a pair initialises its first
      // member before its second.
      held_.emplace(paused.frame_id, std::move(paused));
      return;
    }
    owner = found->second;
  }
  // Called on a copy with the mutex released, so an owner may call back into Passed or Own without
  // deadlocking.
  owner(std::move(paused));
}

bool DocumentGate::TakePassed(const std::string& frame_id, const std::string& url) {
  const auto [first, last] = passed_.equal_range(frame_id);
  for (auto it = first; it != last; ++it) {
    if (it->second == url) {
      passed_.erase(it);
      return true;
    }
  }
  return false;
}

void DocumentGate::OnDetached(
    const cef_engine::protocol::target::DetachedFromTargetEvent& event) {
  REQUIRE_READER_THREAD();
  if (!event.target_id)
    return;
  // What the engine still holds of the page goes with it.
  std::lock_guard<std::mutex> lock(mutex_);
  owners_.erase(*event.target_id);
  held_.erase(*event.target_id);
  passed_.erase(*event.target_id);
}

}  // namespace cef_internal
