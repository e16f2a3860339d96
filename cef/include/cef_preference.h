#ifndef CEF_INCLUDE_CEF_PREFERENCE_H_
#define CEF_INCLUDE_CEF_PREFERENCE_H_

// Handed to CefBrowserProcessHandler::OnRegisterCustomPreferences for the store being made;
// valid only during that call. This framework registers no custom preferences.
class CefPreferenceRegistrar {
 protected:
  virtual ~CefPreferenceRegistrar() = default;
};

#endif  // CEF_INCLUDE_CEF_PREFERENCE_H_
