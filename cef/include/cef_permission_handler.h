#ifndef CEF_INCLUDE_CEF_PERMISSION_HANDLER_H_
#define CEF_INCLUDE_CEF_PERMISSION_HANDLER_H_

#include <cstdint>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

// The answer to a media-access request. Call one of the two once, on any thread; a callback
// released unanswered denies everything.
class CefMediaAccessCallback : public virtual CefBaseRefCounted {
 public:
  // Grants the cef_media_access_permission_types_t bits in `allowed_permissions` (a part of
  // the requested ones; 0 denies all).
  virtual void Continue(uint32_t allowed_permissions) = 0;
  virtual void Cancel() = 0;
};

// A page's requests for permissions. Main thread.
class CefPermissionHandler : public virtual CefBaseRefCounted {
 public:
  // `requesting_origin` asks to capture the media in `requested_permissions`
  // (cef_media_access_permission_types_t bits). True when the handler answers `callback`;
  // false denies the request.
  virtual bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> browser,
                                              CefRefPtr<CefFrame> frame,
                                              const CefString& requesting_origin,
                                              uint32_t requested_permissions,
                                              CefRefPtr<CefMediaAccessCallback> callback) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_PERMISSION_HANDLER_H_
