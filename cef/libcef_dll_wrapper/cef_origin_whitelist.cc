/*
 * Forwards changes of the cross-origin whitelist to the framework's entry point table; the list
 * itself is not held here.
 */
#include "include/cef_origin_whitelist.h"

#include "libcef_dll_wrapper/entry_points.h"

using cef_wrapper::EntryPoints;

bool CefAddCrossOriginWhitelistEntry(const CefString& source_origin,
                                     const CefString& target_protocol,
                                     const CefString& target_domain,
                                     bool allow_target_subdomains) {
  return EntryPoints().add_cross_origin_whitelist_entry(source_origin, target_protocol,
                                                        target_domain, allow_target_subdomains);
}

// Takes the same four values as the add call. The first three are all CefString, so a swapped pair
// would still compile; keep the order source origin, protocol, domain.
bool CefRemoveCrossOriginWhitelistEntry(const CefString& source_origin,
                                        const CefString& target_protocol,
                                        const CefString& target_domain,
                                        bool allow_target_subdomains) {
  return EntryPoints().remove_cross_origin_whitelist_entry(
      source_origin, target_protocol, target_domain, allow_target_subdomains);
}

bool CefClearCrossOriginWhitelist() {
  return EntryPoints().clear_cross_origin_whitelist();
}
