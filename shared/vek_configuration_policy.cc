/*
 * Builds the loader and error URLs from the settings and decides which URLs count as valid, get
 * the Authorization header or may be reached across origins. The two setters turn prefix lists
 * into matchers, which the two URL checks then consult; both setters do nothing while client_ is
 * not set. The mutex has to be recursive, since GetLoaderURL calls GetOuIds, which locks it again.
 */
#include "shared/vek_configuration.h"

#include <utility>

#include "include/base/cef_logging.h"
#include "include/cef_origin_whitelist.h"
#include "include/cef_parser.h"

std::string VekConfiguration::GetOuIds() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::string joined;
  for (size_t i = 0; i < ou_ids_.size(); ++i)
    joined += (i ? "," : "") + ou_ids_[i];
  return joined;
}

// Holds the lock across all reads, so that the parts belong together. With toolkitUrl "T", ids
// "12" and "34", deviceId "d" and secret "s" the result is "T12,34/d/s"; a toolkitUrl containing
// "cdn-app" gets "?q=/" before the ids.
std::string VekConfiguration::GetLoaderURL() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string toolkit_url = GetConfig("toolkitUrl");
  const std::string ou_ids = GetOuIds();
  std::string url = toolkit_url;
  if (!ou_ids.empty()) {
    if (toolkit_url.find("cdn-app") != std::string::npos)
      url += "?q=/";
    url += ou_ids;
  }

  const std::string device_id = GetConfig("deviceId");
  const std::string secret = GetConfig("secret");
  LOG(ERROR) << "Loader: " << Masked(url) << " deviceId: " << device_id
             << " secret: " << Masked(secret);
  // Appended after the log line above, and only as a pair: if one is missing, both are left out.
  if (!device_id.empty() && !secret.empty())
    url += "/" + device_id + "/" + secret;
  return url;
}

std::string VekConfiguration::GetErrorURL(const std::string& code) {
  return GetConfig("baseUrl") + "#network-error/" + code;
}

bool VekConfiguration::isUrlValid(const std::string& url) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // An empty list sets no limit here, whereas an empty header list matches no URL.
  return valid_url_matcher_.empty() || valid_url_matcher_.Matches(url);
}

bool VekConfiguration::shouldAddAuthorizationHeader(const std::string& url) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return !header_credential_.empty() && header_matcher_.Matches(url);
}

void VekConfiguration::SetAuthorizedHeaderPrefix(
    const std::vector<std::string>& prefixes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!client_)
    return;
  LOG(ERROR) << "Setting Header Prefixes";
  authorized_header_prefixes_ = prefixes;
  header_matcher_ = UrlPrefixMatcher(prefixes);
}

void VekConfiguration::SetValidURLPrefix(std::vector<std::string> prefixes) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!client_)
    return;
  LOG(ERROR) << "Setting CORS whitelist";
  CefClearCrossOriginWhitelist();
  // An empty list makes every URL valid; adding entries to it would turn that into a restriction.
  if (!prefixes.empty()) {
    const std::string update_url = GetConfig("updateUrl");
    // An empty entry would be found in every URL and so make them all valid.
    if (!update_url.empty())
      prefixes.push_back(update_url);
    prefixes.push_back("blob:");
  }
  // Must come before the move below, after which the local list can no longer be relied on.
  valid_url_matcher_ = UrlPrefixMatcher(prefixes);
  valid_url_prefixes_ = std::move(prefixes);
  SetCrossOriginWhitelist(valid_url_prefixes_);
}

// Lets pages of "baseUrl"'s origin reach every host of the prefix list, or
// every http and https host when the list is empty.
void VekConfiguration::SetCrossOriginWhitelist(
    const std::vector<std::string>& prefixes) {
  CefURLParts base;
  const std::string base_url = GetConfig("baseUrl");
  if (base_url.empty() || !CefParseURL(base_url, base))
    return;
  std::string origin = base.scheme.ToString() + "://" + base.host.ToString();
  if (!base.port.empty())
    origin += ":" + base.port.ToString();

  if (prefixes.empty()) {
    // One entry covers one scheme, so http and https each need their own.
    CefAddCrossOriginWhitelistEntry(origin, "https", "", true);
    CefAddCrossOriginWhitelistEntry(origin, "http", "", true);
    return;
  }
  for (const std::string& prefix : prefixes) {
    // Pages need no entry to reach their own origin.
    if (prefix.find(origin) != std::string::npos)
      continue;
    LOG(ERROR) << "Adding whitelist entry for: " << Masked(prefix)
               << " size: " << prefix.size();
    CefURLParts target;
    // A prefix that does not parse as a URL still counts in isUrlValid but gets no entry here.
    if (prefix.empty() || !CefParseURL(prefix, target))
      continue;
    const std::string scheme = target.scheme.ToString();
    const std::string host = target.host.ToString();
    // Covers the exact host only: subdomains are not included, and the prefix's port and path are
    // dropped.
    const bool added =
        CefAddCrossOriginWhitelistEntry(origin, scheme, host, false);
    LOG(ERROR) << "Added whitelist entry for:" << scheme << "//" << host
               << " to : " << origin << " : " << (added ? 1 : 0);
  }
}
