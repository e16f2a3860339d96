#ifndef CEF_INCLUDE_CEF_BROWSER_H_
#define CEF_INCLUDE_CEF_BROWSER_H_

#include "include/cef_base.h"

class CefBrowserHost;

// One browser: a page and its history. Main thread unless a method says otherwise.
class CefBrowser : public virtual CefBaseRefCounted {
 public:
  // The host that controls this browser; never null. Any thread.
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  // The browser's process-wide identifier, above 0. Any thread.
  virtual int GetIdentifier() = 0;
};

// The browser-process side of a browser. Main thread unless a method says otherwise.
class CefBrowserHost : public virtual CefBaseRefCounted {
 public:
  // The browser this host controls. Any thread.
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Switches the accessibility tree on (STATE_ENABLED), off (STATE_DISABLED) or back to the
  // framework's default.
  virtual void SetAccessibilityState(cef_state_t accessibility_state) = 0;
};

#endif  // CEF_INCLUDE_CEF_BROWSER_H_
