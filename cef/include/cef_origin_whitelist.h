#ifndef CEF_INCLUDE_CEF_ORIGIN_WHITELIST_H_
#define CEF_INCLUDE_CEF_ORIGIN_WHITELIST_H_

#include "include/cef_base.h"

// Lets pages of `source_origin` (scheme://host[:port]) make cross-origin requests to
// `target_protocol`://`target_domain` (and its subdomains with `allow_target_subdomains`).
// False when an argument is invalid or the framework does not run. Any thread.
bool CefAddCrossOriginWhitelistEntry(const CefString& source_origin,
                                     const CefString& target_protocol,
                                     const CefString& target_domain,
                                     bool allow_target_subdomains);

// Removes an entry added with the same arguments. False when there was none.
bool CefRemoveCrossOriginWhitelistEntry(const CefString& source_origin,
                                        const CefString& target_protocol,
                                        const CefString& target_domain,
                                        bool allow_target_subdomains);

// Removes every entry. False when the framework does not run.
bool CefClearCrossOriginWhitelist();

#endif  // CEF_INCLUDE_CEF_ORIGIN_WHITELIST_H_
