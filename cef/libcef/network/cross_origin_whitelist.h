#ifndef CEF_LIBCEF_NETWORK_CROSS_ORIGIN_WHITELIST_H_
#define CEF_LIBCEF_NETWORK_CROSS_ORIGIN_WHITELIST_H_

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "include/internal/cef_string.h"

namespace cef_internal {

// The process's cross-origin whitelist: pages of a source origin may read responses of the
// listed targets as if those allowed them (the engine gets the CORS answers in their place).
// Any thread.
class CrossOriginWhitelist {
 public:
  // The process-wide instance; never destroyed.
  static CrossOriginWhitelist& Get();

  // False when `source_origin` is no URL with a host or `target_protocol` is empty.
  bool Add(const CefString& source_origin,
           const CefString& target_protocol,
           const CefString& target_domain,
           bool allow_target_subdomains);
  // False when no entry has these arguments.
  bool Remove(const CefString& source_origin,
              const CefString& target_protocol,
              const CefString& target_domain,
              bool allow_target_subdomains);
  void Clear();

  // True when a page of `origin` (scheme://host[:port]) may reach `url`.
  bool Allows(const std::string& origin, const std::string& url);

 private:
  struct Entry {
    std::string source_origin;
    std::string protocol;
    std::string domain;
    bool subdomains = false;
    bool operator==(const Entry& other) const = default;
  };

  CrossOriginWhitelist() = default;
  // The entry of these arguments, normalised; an empty source origin when they are invalid.
  static Entry MakeEntry(const CefString& source_origin,
                         const CefString& target_protocol,
                         const CefString& target_domain,
                         bool allow_target_subdomains);

  std::mutex mutex_;
  std::vector<Entry> entries_;
};

// The CORS answer for a whitelisted request of `request_headers`: the request's origin (and,
// for a preflight, its method and headers) allowed, with credentials.
std::multimap<CefString, CefString> CorsAnswerHeaders(
    const std::multimap<CefString, CefString>& request_headers);

// The entry points CefAddCrossOriginWhitelistEntry, CefRemoveCrossOriginWhitelistEntry and
// CefClearCrossOriginWhitelist.
bool AddCrossOriginWhitelistEntry(const CefString& source_origin,
                                  const CefString& target_protocol,
                                  const CefString& target_domain,
                                  bool allow_target_subdomains);
bool RemoveCrossOriginWhitelistEntry(const CefString& source_origin,
                                     const CefString& target_protocol,
                                     const CefString& target_domain,
                                     bool allow_target_subdomains);
bool ClearCrossOriginWhitelist();

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_CROSS_ORIGIN_WHITELIST_H_
