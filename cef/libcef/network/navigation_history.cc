/*
 * Keeps a copy of the engine's history list and current index, from which it answers back, forward
 * and visible-entry questions under one mutex. Update replaces that copy, while RememberCurrent
 * separately records the transition type by entry id, so the record outlives each update.
 * HistoryTransition reads that record, but searches the history it is handed rather than the
 * stored copy.
 */
#include "libcef/network/navigation_history.h"

#include <cstdlib>

#include "libcef/devtools/thread_checks.h"
#include "libcef/browser/load_tracker.h"

namespace cef_internal {
namespace {

// A URL with no '#' comes back whole, since find then gives npos, which substr takes as up to the
// end.
std::string WithoutFragment(const std::string& url) {
  return url.substr(0, url.find('#'));
}

// The security of a page before the engine has told it: no secure connection.
class UnknownSSLStatus : public CefSSLStatus {
 public:
  // CefSSLStatus methods:
  bool IsSecureConnection() override { return false; }
  cef_cert_status_t GetCertStatus() override { return CERT_STATUS_NONE; }
  cef_ssl_version_t GetSSLVersion() override { return SSL_CONNECTION_VERSION_UNKNOWN; }
  cef_ssl_content_status_t GetContentStatus() override { return SSL_CONTENT_NORMAL_CONTENT; }
  CefRefPtr<CefX509Certificate> GetX509Certificate() override { return nullptr; }

 private:
  IMPLEMENT_REFCOUNTING(UnknownSSLStatus);
};

// A snapshot: it has its own copy of the entry and its own reference to the security status, so
// later updates of the history do not change it.
class NavigationEntryImpl : public CefNavigationEntry {
 public:
  NavigationEntryImpl(NavigationHistory::Entry entry, CefRefPtr<CefSSLStatus> ssl_status)
      : entry_(std::move(entry)), ssl_status_(ssl_status) {}

  // CefNavigationEntry methods:
  bool IsValid() override { return true; }
  CefString GetURL() override { return entry_.url; }
  CefString GetDisplayURL() override { return entry_.url; }
  CefString GetOriginalURL() override { return entry_.url; }
  CefString GetTitle() override { return entry_.title; }
  cef_transition_type_t GetTransitionType() override { return entry_.transition; }
  int GetHttpStatusCode() override { return 0; }
  CefRefPtr<CefSSLStatus> GetSSLStatus() override { return ssl_status_; }

 private:
  const NavigationHistory::Entry entry_;
  const CefRefPtr<CefSSLStatus> ssl_status_;

  IMPLEMENT_REFCOUNTING(NavigationEntryImpl);
};

}  // namespace

void NavigationHistory::Update(const cef_engine::protocol::page::GetNavigationHistoryResult& result) {
  REQUIRE_READER_THREAD();
  std::vector<Entry> entries;
  int current = result.current_index;
  const auto& list = result.entries;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    // Dropping the first entry moves the others down by one, and the index with them: a blank
    // page, A and B with current 2 become A and B with current 1. If the blank page itself was
    // current the index becomes -1, which At answers with nothing. A blank page standing alone is
    // kept.
    if (i == 0 && list.size() > 1 && entry.url == "about:blank") {
      --current;
      continue;
    }
    entries.push_back({entry.id, entry.url, entry.title, TransitionOf(entry.transition_type)});
  }
  // List and index change under one lock, so a reader cannot pair the new list with the old index.
  std::lock_guard<std::mutex> lock(mutex_);
  entries_ = std::move(entries);
  current_ = current;
}

void NavigationHistory::RememberCurrent(
    const cef_engine::protocol::page::GetNavigationHistoryResult& result,
    cef_transition_type_t type) {
  REQUIRE_READER_THREAD();
  // A negative index turns into a huge unsigned value, so the one comparison below rejects it too.
  const size_t index = static_cast<size_t>(result.current_index);
  if (index >= result.entries.size())
    return;
  std::lock_guard<std::mutex> lock(mutex_);
  // Keyed by the engine's id because positions shift, as when Update drops the first entry.
  // Reaching the same entry again overwrites its type.
  reached_with_[result.entries[index].id] = type;
}

cef_transition_type_t NavigationHistory::HistoryTransition(
    const cef_engine::protocol::page::GetNavigationHistoryResult& history,
    const std::string& url) {
  const auto& entries = history.entries;
  const int current = history.current_index;
  const std::string wanted = WithoutFragment(url);
  int best = -1;
  // The engine already points at the entry it goes to; the nearest one of the URL otherwise.
  for (size_t i = 0; i < entries.size(); ++i) {
    const int index = static_cast<int>(i);
    if (WithoutFragment(entries[i].url) != wanted)
      continue;
    // The current entry has distance 0 and wins if it matches. On a tie the lower index stays:
    // with current 2 and matches at 1 and 3, entry 1 is taken.
    if (best < 0 || std::abs(index - current) < std::abs(best - current))
      best = index;
  }
  // No entry has this URL, so the navigation is reported as a link reached through history.
  if (best < 0)
    return static_cast<cef_transition_type_t>(TT_LINK | TT_FORWARD_BACK_FLAG);
  const auto& entry = entries[static_cast<size_t>(best)];
  std::lock_guard<std::mutex> lock(mutex_);
  auto known = reached_with_.find(entry.id);
  // An entry with no remembered type falls back to the one the engine gives for it.
  const cef_transition_type_t base =
      known != reached_with_.end() ? known->second : TransitionOf(entry.transition_type);
  return static_cast<cef_transition_type_t>(base | TT_FORWARD_BACK_FLAG);
}

bool NavigationHistory::CanGoBack() {
  return Back().has_value();
}

bool NavigationHistory::CanGoForward() {
  return Forward().has_value();
}

std::optional<NavigationHistory::Entry> NavigationHistory::Back() {
  std::lock_guard<std::mutex> lock(mutex_);
  return At(current_ - 1);
}

std::optional<NavigationHistory::Entry> NavigationHistory::Forward() {
  std::lock_guard<std::mutex> lock(mutex_);
  return At(current_ + 1);
}

CefRefPtr<CefNavigationEntry> NavigationHistory::Visible() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Entry> entry = At(current_);
  if (!entry)
    return nullptr;
  // Until a status has been set, the entry reports an insecure connection with no certificate.
  return new NavigationEntryImpl(*entry, ssl_status_ ? ssl_status_ : new UnknownSSLStatus());
}

void NavigationHistory::SetSSLStatus(CefRefPtr<CefSSLStatus> ssl_status) {
  std::lock_guard<std::mutex> lock(mutex_);
  ssl_status_ = ssl_status;
}

// Callers must hold mutex_. Any index may be passed, such as -2 from Back when nothing is current,
// and the result is a copy that stays usable after the lock is released.
std::optional<NavigationHistory::Entry> NavigationHistory::At(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size()))
    return std::nullopt;
  return entries_[index];
}

}  // namespace cef_internal
