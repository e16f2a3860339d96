#ifndef CEF_INCLUDE_CEF_PREFERENCE_H_
#define CEF_INCLUDE_CEF_PREFERENCE_H_

#include "include/cef_base.h"
#include "include/cef_values.h"

// Handed to CefBrowserProcessHandler::OnRegisterCustomPreferences for the store being made;
// valid only during that call. This framework registers no custom preferences.
class CefPreferenceRegistrar {
 protected:
  virtual ~CefPreferenceRegistrar() = default;
};

// A store of named preferences: the global one, or a request context's. Only registered names
// can be read or set; this framework registers none. Main thread.
class CefPreferenceManager : public virtual CefBaseRefCounted {
 public:
  // The process-wide store. Any thread.
  static CefRefPtr<CefPreferenceManager> GetGlobalPreferenceManager();

  // True when `name` is registered.
  virtual bool HasPreference(const CefString& name) = 0;
  // A copy of the value of `name`; null when it is not registered.
  virtual CefRefPtr<CefValue> GetPreference(const CefString& name) = 0;
  // True when `name` is registered and may be changed.
  virtual bool CanSetPreference(const CefString& name) = 0;
  // Sets `name` to `value` (null resets it to its default). False with `error` set when the
  // name is not registered, cannot be changed or `value` has the wrong type.
  virtual bool SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                             CefString& error) = 0;
};

#endif  // CEF_INCLUDE_CEF_PREFERENCE_H_
