#ifndef CEF_LIBCEF_BROWSER_BROWSER_REGISTRY_H_
#define CEF_LIBCEF_BROWSER_BROWSER_REGISTRY_H_

#include <mutex>
#include <string>
#include <vector>

#include "include/cef_base.h"

namespace cef_internal {

class BrowserHostImpl;
class FrameImpl;

// The browsers that exist, from their creation to their close. Any thread.
class BrowserRegistry {
 public:
  // The process-wide instance.
  static BrowserRegistry& Get();

  // A new process-wide browser identifier, above 0.
  int NextBrowserId();

  void Add(CefRefPtr<BrowserHostImpl> browser);
  void Remove(BrowserHostImpl* browser);

  // Null when there is none.
  CefRefPtr<BrowserHostImpl> FindById(int browser_id);
  CefRefPtr<BrowserHostImpl> FindByTargetId(const std::string& target_id);
  // The browser whose page or iframe sessions include `session_id`.
  CefRefPtr<BrowserHostImpl> FindBySessionId(const std::string& session_id);
  // The frame the engine calls `devtools_frame_id`, in whichever browser it is.
  CefRefPtr<FrameImpl> FindFrame(const std::string& devtools_frame_id);
  // Every browser, in creation order.
  std::vector<CefRefPtr<BrowserHostImpl>> All();

 private:
  BrowserRegistry() = default;

  std::mutex mutex_;
  int last_id_ = 0;
  std::vector<CefRefPtr<BrowserHostImpl>> browsers_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_BROWSER_REGISTRY_H_
