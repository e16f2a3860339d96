#ifndef CEF_LIBCEF_NETWORK_NAVIGATION_HISTORY_H_
#define CEF_LIBCEF_NETWORK_NAVIGATION_HISTORY_H_

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_navigation_entry.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

// The history of a browser's page as the engine last told it, with the transition type each
// entry was reached with in this browser; the page's requests and the browser's history calls
// both read it. Updated on the reader thread (the engine's replies), read on any thread.
class NavigationHistory {
 public:
  struct Entry {
    int id = 0;
    std::string url;
    std::string title;
    cef_transition_type_t transition = TT_LINK;
  };

  // Takes the engine's history. The engine's initial empty document is no entry of the
  // browser's history.
  void Update(const cef_engine::protocol::page::GetNavigationHistoryResult& result);
  // The current entry of `result` was reached with `type`.
  void RememberCurrent(const cef_engine::protocol::page::GetNavigationHistoryResult& result,
                       cef_transition_type_t type);
  // The type of a back/forward navigation to `url`, from the engine's history taken before
  // it commits: the type its entry was reached with (the current entry, else the nearest one
  // with that URL), with the forward-back qualifier.
  cef_transition_type_t HistoryTransition(
      const cef_engine::protocol::page::GetNavigationHistoryResult& history,
      const std::string& url);

  bool CanGoBack();
  bool CanGoForward();
  // The entry before / after the current one.
  std::optional<Entry> Back();
  std::optional<Entry> Forward();
  // The entry shown, with the security of the page shown; null before the first page
  // commits.
  CefRefPtr<CefNavigationEntry> Visible();
  // The security of the page shown now, as the engine last told it.
  void SetSSLStatus(CefRefPtr<CefSSLStatus> ssl_status);

 private:
  std::optional<Entry> At(int index);

  std::mutex mutex_;
  std::vector<Entry> entries_;
  int current_ = -1;
  std::map<int, cef_transition_type_t> reached_with_;  // by entry id
  CefRefPtr<CefSSLStatus> ssl_status_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_NAVIGATION_HISTORY_H_
