#ifndef CEF_INCLUDE_CEF_I18N_UTIL_H_
#define CEF_INCLUDE_CEF_I18N_UTIL_H_

// True when the application's user interface runs right to left (from the user's
// language). UI thread.
bool CefIsRTL();

#endif  // CEF_INCLUDE_CEF_I18N_UTIL_H_
