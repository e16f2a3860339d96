/*
 * Keeps a process-wide list of rules saying which source origins may reach which targets, and
 * builds the CORS headers that grant such a request. Adding and removing put their arguments
 * through the same normalising step, so a rule is found again whatever the letter case of its
 * protocol or domain. A lookup parses the requested URL and compares its scheme and host with the
 * stored rules. One mutex guards the list, and the free functions at the end forward to the single
 * instance.
 */
#include "libcef/network/cross_origin_whitelist.h"

#include <algorithm>
#include <cctype>

#include "libcef/network/header_names.h"
#include "libcef/url/url_parser.h"

namespace cef_internal {
namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 127 become where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

// An empty domain matches every host with `subdomains` set and none without it. For domain
// "example.com" with subdomains, "a.example.com" matches because the character before the suffix
// is a dot, while "badexample.com" has a 'd' there and fails. The size test comes first, as it
// keeps both index subtractions from wrapping below zero.
bool HostMatches(const std::string& host, const std::string& domain, bool subdomains) {
  if (domain.empty())
    return subdomains;
  if (host == domain)
    return true;
  return subdomains && host.size() > domain.size() &&
         host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

CrossOriginWhitelist& CrossOriginWhitelist::Get() {
  // Left undestroyed on purpose: threads still running at process exit can go on using the mutex
  // and the list.
  static CrossOriginWhitelist* const instance = new CrossOriginWhitelist();
  return *instance;
}

CrossOriginWhitelist::Entry CrossOriginWhitelist::MakeEntry(const CefString& source_origin,
                                                            const CefString& target_protocol,
                                                            const CefString& target_domain,
                                                            bool allow_target_subdomains) {
  CefURLParts parts;
  if (!ParseURL(source_origin, parts) || parts.host.empty() || target_protocol.empty()) {
    return {};
  }
  // The origin is stored as the parser spells it, not as the caller wrote it; Allows compares
  // against exactly this text.
  return {parts.origin.ToString(), Lower(target_protocol.ToString()),
          Lower(target_domain.ToString()), allow_target_subdomains};
}

bool CrossOriginWhitelist::Add(const CefString& source_origin,
                               const CefString& target_protocol,
                               const CefString& target_domain,
                               bool allow_target_subdomains) {
  Entry entry = MakeEntry(source_origin, target_protocol, target_domain, allow_target_subdomains);
  if (entry.source_origin.empty())
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // A duplicate is not stored again but still counts as success, so a single Remove undoes any
  // number of equal Adds. The subdomain flag is part of the comparison: the same target with and
  // without it makes two entries.
  if (std::find(entries_.begin(), entries_.end(), entry) == entries_.end())
    entries_.push_back(std::move(entry));
  return true;
}

bool CrossOriginWhitelist::Remove(const CefString& source_origin,
                                  const CefString& target_protocol,
                                  const CefString& target_domain,
                                  bool allow_target_subdomains) {
  const Entry entry =
      MakeEntry(source_origin, target_protocol, target_domain, allow_target_subdomains);
  std::lock_guard<std::mutex> lock(mutex_);
  // Invalid arguments give an entry with an empty source origin, which Add never stores, so
  // nothing matches and the result is false.
  return std::erase(entries_, entry) > 0;
}

void CrossOriginWhitelist::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

bool CrossOriginWhitelist::Allows(const std::string& origin, const std::string& url) {
  {
    // A shortcut that spares the URL parsing while the list is empty. The lock is dropped during
    // parsing and taken again below, so the answer follows the list as it is at that second look.
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty())
      return false;
  }
  CefURLParts parts;
  if (origin.empty() || !ParseURL(url, parts))
    return false;
  const std::string scheme = Lower(parts.scheme.ToString());
  const std::string host = Lower(parts.host.ToString());
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return entry.source_origin == origin && entry.protocol == scheme &&
           HostMatches(host, entry.domain, entry.subdomains);
  });
}

std::multimap<CefString, CefString> CorsAnswerHeaders(
    const std::multimap<CefString, CefString>& request_headers) {
  // The origin is echoed rather than answered with "*", because browsers refuse the wildcard for
  // requests with credentials.
  std::multimap<CefString, CefString> answer = {
      {"Access-Control-Allow-Origin", FindHeader(request_headers, "Origin")},
      {"Access-Control-Allow-Credentials", "true"},
  };
  const CefString method = FindHeader(request_headers, "Access-Control-Request-Method");
  if (!method.empty())
    answer.emplace("Access-Control-Allow-Methods", method);
  const CefString headers = FindHeader(request_headers, "Access-Control-Request-Headers");
  if (!headers.empty())
    answer.emplace("Access-Control-Allow-Headers", headers);
  return answer;
}

bool AddCrossOriginWhitelistEntry(const CefString& source_origin,
                                  const CefString& target_protocol,
                                  const CefString& target_domain,
                                  bool allow_target_subdomains) {
  return CrossOriginWhitelist::Get().Add(source_origin, target_protocol, target_domain,
                                         allow_target_subdomains);
}

bool RemoveCrossOriginWhitelistEntry(const CefString& source_origin,
                                     const CefString& target_protocol,
                                     const CefString& target_domain,
                                     bool allow_target_subdomains) {
  return CrossOriginWhitelist::Get().Remove(source_origin, target_protocol, target_domain,
                                            allow_target_subdomains);
}

bool ClearCrossOriginWhitelist() {
  CrossOriginWhitelist::Get().Clear();
  // Clearing a list that is already empty counts as success too.
  return true;
}

}  // namespace cef_internal
