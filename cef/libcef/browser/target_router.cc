#include "libcef/browser/target_router.h"

#include "include/base/cef_logging.h"
#include "libcef/devtools/thread_checks.h"
#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/browser_registry.h"
#include "libcef/browser/frame_impl.h"
#include "libcef/devtools/event_table.h"

namespace cef_internal {

using cef_engine::devtools::AttachedTarget;
namespace protocol = cef_engine::protocol;

TargetRouter::TargetRouter(cef_engine::devtools::Connection* connection)
    : connection_(connection) {
  using Routes = cef_engine::devtools::EventTable<TargetRouter>;
  static const Routes kRoutes = {
      Routes::On(&TargetRouter::OnAttached),
      Routes::On(&TargetRouter::OnDetached),
      Routes::On(&TargetRouter::OnCrashed),
  };
  // The browser session's events; the router outlives its listeners.
  listeners_ = kRoutes.Listen(connection_, std::string(),
                              [this](const std::function<void(TargetRouter&)>& call) { call(*this); });
}

TargetRouter::~TargetRouter() {
  for (const auto id : listeners_)
    connection_->RemoveEventListener(id);
}

void TargetRouter::ClaimTarget(const std::string& target_id,
                               CefRefPtr<BrowserHostImpl> browser) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto attached = unclaimed_.find(target_id);
  if (attached == unclaimed_.end()) {
    expected_[target_id] = std::move(browser);
    return;
  }
  const AttachedTarget target = attached->second;
  unclaimed_.erase(attached);
  lock.unlock();
  browser->OnPageAttached(target);
}

void TargetRouter::ExpectTab(CefRefPtr<BrowserHostImpl> opener) {
  std::lock_guard<std::mutex> lock(mutex_);
  expected_tabs_.push_back(std::move(opener));
}

void TargetRouter::OnAttached(const protocol::target::AttachedToTargetEvent& event) {
  REQUIRE_READER_THREAD();
  const AttachedTarget target = cef_engine::devtools::AttachedTargetOf(event);
  if (target.type == "shared_worker")
    return OnSharedWorkerAttached(target);
  if (target.type != "page")
    return;
  if (!target.opener_id.empty()) {
    if (CefRefPtr<BrowserHostImpl> opener = BrowserRegistry::Get().FindByTargetId(target.opener_id)) {
      opener->OnPopupAttached(target, target.opener_frame_id);
      return;
    }
    // Opened by a frame in a process of its own, which is a target of its own.
    if (CefRefPtr<FrameImpl> frame = BrowserRegistry::Get().FindFrame(target.opener_id)) {
      if (CefRefPtr<BrowserHostImpl> opener =
              static_cast<BrowserHostImpl*>(frame->GetBrowser().get())) {
        opener->OnPopupAttached(target, target.opener_id);
        return;
      }
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  const auto expected = expected_.find(target.target_id);
  if (expected == expected_.end()) {
    // Pages the browsers create start at about:blank; a tab the engine opens for a link does
    // not, and has no opener to name its page.
    if (target.url != "about:blank" && !expected_tabs_.empty()) {
      CefRefPtr<BrowserHostImpl> opener = expected_tabs_.front();
      expected_tabs_.pop_front();
      lock.unlock();
      opener->OnPopupAttached(target, "");
      return;
    }
    unclaimed_[target.target_id] = target;
    return;
  }
  CefRefPtr<BrowserHostImpl> browser = expected->second;
  expected_.erase(expected);
  lock.unlock();
  browser->OnPageAttached(target);
}

void TargetRouter::OnDetached(const protocol::target::DetachedFromTargetEvent& event) {
  REQUIRE_READER_THREAD();
  const std::string target_id = event.target_id.value_or("");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unclaimed_.erase(target_id);
  }
  if (CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().FindByTargetId(target_id))
    browser->OnPageDetached(event.session_id);
  else if (CefRefPtr<BrowserHostImpl> owner =
               BrowserRegistry::Get().FindBySessionId(event.session_id))
    owner->OnWorkerDetached(event.session_id);
}

void TargetRouter::OnSharedWorkerAttached(const AttachedTarget& target) {
  // A shared worker serves every page of its origin on its storage: the first browser there
  // decides its requests while it lives (then they are refused). Without one it stays paused
  // and asks for nothing.
  for (const CefRefPtr<BrowserHostImpl>& browser : BrowserRegistry::Get().All()) {
    if (browser->browser_context_id() == target.browser_context_id) {
      browser->OnWorkerAttached(target);
      return;
    }
  }
  LOG(WARNING) << "A shared worker of no browser's storage stays paused: " << target.url;
}

void TargetRouter::OnCrashed(const protocol::target::TargetCrashedEvent& event) {
  REQUIRE_READER_THREAD();
  CefRefPtr<BrowserHostImpl> browser = BrowserRegistry::Get().FindByTargetId(event.target_id);
  if (!browser) {
    LOG(INFO) << "A page the framework does not know crashed: " << event.target_id;
    return;
  }
  browser->OnTargetCrashed(event.status, event.error_code);
}

}  // namespace cef_internal
