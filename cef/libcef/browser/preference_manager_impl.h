#ifndef CEF_LIBCEF_BROWSER_PREFERENCE_MANAGER_IMPL_H_
#define CEF_LIBCEF_BROWSER_PREFERENCE_MANAGER_IMPL_H_

#include "include/cef_preference.h"

namespace cef_internal {

// The preference answers of this framework, which registers no preference: nothing is found
// and nothing can be set.
class PreferenceStore {
 public:
  static bool HasPreference(const CefString& name) { return false; }
  static CefRefPtr<CefValue> GetPreference(const CefString& name) { return nullptr; }
  static bool CanSetPreference(const CefString& name) { return false; }
  static bool SetPreference(const CefString& name, CefRefPtr<CefValue> value, CefString& error);
};

// CefPreferenceManager::GetGlobalPreferenceManager.
CefRefPtr<CefPreferenceManager> GlobalPreferenceManager();

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_PREFERENCE_MANAGER_IMPL_H_
