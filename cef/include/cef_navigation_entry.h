#ifndef CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
#define CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_

#include "include/cef_base.h"
#include "include/cef_ssl_status.h"

// One entry of a browser's history, as it was when it was read. Any thread.
class CefNavigationEntry : public virtual CefBaseRefCounted {
 public:
  // False when the entry holds nothing.
  virtual bool IsValid() = 0;
  // The entry's URL, the URL as the user saw it, and the URL first asked for (before
  // redirects).
  virtual CefString GetURL() = 0;
  virtual CefString GetDisplayURL() = 0;
  virtual CefString GetOriginalURL() = 0;
  // The page's title.
  virtual CefString GetTitle() = 0;
  // How the entry was reached.
  virtual cef_transition_type_t GetTransitionType() = 0;
  // The HTTP status of the entry's response; 0 when unknown.
  virtual int GetHttpStatusCode() = 0;
  // The security of the entry's connection; never null.
  virtual CefRefPtr<CefSSLStatus> GetSSLStatus() = 0;
};

#endif  // CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
