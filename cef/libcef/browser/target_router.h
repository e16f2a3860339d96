#ifndef CEF_LIBCEF_BROWSER_TARGET_ROUTER_H_
#define CEF_LIBCEF_BROWSER_TARGET_ROUTER_H_

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "include/cef_base.h"
#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"
#include "libcef/devtools/sessions.h"

namespace cef_internal {

class BrowserHostImpl;

// Hands the engine's target events of the browser session to the browsers they belong to:
// the attach of a page a browser created (whichever comes first, the attach or the reply that
// names the target), popups and tabs opened from a page or its frames to their opener, shared
// workers to a browser of their storage, detaches and crashes.
// Reader thread unless a method says otherwise.
class TargetRouter {
 public:
  explicit TargetRouter(cef_engine::devtools::Connection* connection);
  ~TargetRouter();

  TargetRouter(const TargetRouter&) = delete;
  TargetRouter& operator=(const TargetRouter&) = delete;

  // Any thread: `browser` created the page `target_id`.
  void ClaimTarget(const std::string& target_id, CefRefPtr<BrowserHostImpl> browser);
  // Any thread: a link of `opener`'s page is about to open in a new tab or window; the next
  // page that attaches without opener is that one.
  void ExpectTab(CefRefPtr<BrowserHostImpl> opener);

 private:
  void OnAttached(const cef_engine::protocol::target::AttachedToTargetEvent& event);
  void OnDetached(const cef_engine::protocol::target::DetachedFromTargetEvent& event);
  void OnCrashed(const cef_engine::protocol::target::TargetCrashedEvent& event);
  void OnSharedWorkerAttached(const cef_engine::devtools::AttachedTarget& target);

  cef_engine::devtools::Connection* const connection_;
  std::vector<cef_engine::devtools::Connection::ListenerId> listeners_;

  std::mutex mutex_;
  std::map<std::string, cef_engine::devtools::AttachedTarget> unclaimed_;  // by target id
  std::map<std::string, CefRefPtr<BrowserHostImpl>> expected_;             // by target id
  std::deque<CefRefPtr<BrowserHostImpl>> expected_tabs_;                   // their openers
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_TARGET_ROUTER_H_
