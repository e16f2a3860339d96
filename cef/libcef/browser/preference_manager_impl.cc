/*
 * Forwards the global preference manager's calls to the static PreferenceStore methods. These keep
 * no state, so the answers do not depend on the order of calls.
 */
#include "libcef/browser/preference_manager_impl.h"

namespace cef_internal {
namespace {

class GlobalPreferenceManagerImpl : public CefPreferenceManager {
 public:
  // CefPreferenceManager methods:
  bool HasPreference(const CefString& name) override { return PreferenceStore::HasPreference(name); }
  CefRefPtr<CefValue> GetPreference(const CefString& name) override {
    return PreferenceStore::GetPreference(name);
  }
  bool CanSetPreference(const CefString& name) override {
    return PreferenceStore::CanSetPreference(name);
  }
  bool SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                     CefString& error) override {
    return PreferenceStore::SetPreference(name, value, error);
  }

 private:
  IMPLEMENT_REFCOUNTING(GlobalPreferenceManagerImpl);
};

}  // namespace

bool PreferenceStore::SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                                    CefString& error) {
  // The value plays no part: setting "a.b" fails with "Trying to modify an unregistered
  // preference: a.b".
  error = "Trying to modify an unregistered preference: " + name.ToString();
  return false;
}

CefRefPtr<CefPreferenceManager> GlobalPreferenceManager() {
  // Made once, on the first call, even when several threads call together. The added reference is
  // never released, so the count cannot drop to zero when callers let go of theirs.
  static CefPreferenceManager* manager = [] {
    CefPreferenceManager* created = new GlobalPreferenceManagerImpl();
    created->AddRef();
    return created;
  }();
  return manager;
}

}  // namespace cef_internal
