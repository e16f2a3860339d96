#ifndef CEF_LIBCEF_BROWSER_NAVIGATION_HISTORY_H_
#define CEF_LIBCEF_BROWSER_NAVIGATION_HISTORY_H_

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_navigation_entry.h"

namespace cef_engine::protocol::page {
struct GetNavigationHistoryResult;
}

namespace cef_internal {

// The last known history of a browser's page (Page.getNavigationHistory). Updated on the UI
// thread, read on any thread.
class NavigationHistory {
 public:
  struct Entry {
    int id = 0;
    std::string url;
    std::string title;
    cef_transition_type_t transition = TT_LINK;
  };

  // Takes Page.getNavigationHistory's result. The engine's initial empty document is no
  // entry of the browser's history.
  void Update(const cef_engine::protocol::page::GetNavigationHistoryResult& result);

  bool CanGoBack();
  bool CanGoForward();
  // The entry before / after the current one.
  std::optional<Entry> Back();
  std::optional<Entry> Forward();
  // The entry shown; null before the first page commits.
  CefRefPtr<CefNavigationEntry> Visible();

 private:
  std::optional<Entry> At(int index);

  std::mutex mutex_;
  std::vector<Entry> entries_;
  int current_ = -1;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_NAVIGATION_HISTORY_H_
