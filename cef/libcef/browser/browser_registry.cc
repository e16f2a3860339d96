/*
 * Keeps a process-wide list of browsers, holding a reference to each from Add until Remove.
 * Lookups by browser id, target, session or frame walk a copy of the list taken under the mutex,
 * so the browsers are queried without the lock and stay alive meanwhile. A lookup may therefore
 * return a browser that was removed after the copy was made, and gives null when nothing matches.
 */
#include "libcef/browser/browser_registry.h"

#include <algorithm>

#include "libcef/browser/browser_host_impl.h"
#include "libcef/browser/frame_impl.h"

namespace cef_internal {

BrowserRegistry& BrowserRegistry::Get() {
  // Never deleted, so it stays usable while other static objects are destroyed at exit.
  static auto* registry = new BrowserRegistry();
  return *registry;
}

int BrowserRegistry::NextBrowserId() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ++last_id_;
}

void BrowserRegistry::Add(CefRefPtr<BrowserHostImpl> browser) {
  std::lock_guard<std::mutex> lock(mutex_);
  browsers_.push_back(std::move(browser));
}

void BrowserRegistry::Remove(BrowserHostImpl* browser) {
  // Declared before the lock so that it is destroyed after the unlock: if this was the last
  // reference, the browser's destructor runs without the mutex held.
  CefRefPtr<BrowserHostImpl> removed;
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = std::find_if(browsers_.begin(), browsers_.end(),
                                  [browser](const auto& entry) { return entry.get() == browser; });
  if (found == browsers_.end())
    return;
  removed = *found;
  browsers_.erase(found);
}

CefRefPtr<BrowserHostImpl> BrowserRegistry::FindById(int browser_id) {
  for (const CefRefPtr<BrowserHostImpl>& browser : All()) {
    if (browser->GetIdentifier() == browser_id)
      return browser;
  }
  return nullptr;
}

CefRefPtr<BrowserHostImpl> BrowserRegistry::FindByTargetId(const std::string& target_id) {
  for (const CefRefPtr<BrowserHostImpl>& browser : All()) {
    if (browser->target_id() == target_id)
      return browser;
  }
  return nullptr;
}

CefRefPtr<BrowserHostImpl> BrowserRegistry::FindBySessionId(const std::string& session_id) {
  for (const CefRefPtr<BrowserHostImpl>& browser : All()) {
    if (browser->HasSession(session_id))
      return browser;
  }
  return nullptr;
}

CefRefPtr<FrameImpl> BrowserRegistry::FindFrame(const std::string& devtools_frame_id) {
  for (const CefRefPtr<BrowserHostImpl>& browser : All()) {
    if (CefRefPtr<FrameImpl> frame = browser->FindFrame(devtools_frame_id))
      return frame;
  }
  return nullptr;
}

std::vector<CefRefPtr<BrowserHostImpl>> BrowserRegistry::All() {
  std::lock_guard<std::mutex> lock(mutex_);
  return browsers_;
}

}  // namespace cef_internal
