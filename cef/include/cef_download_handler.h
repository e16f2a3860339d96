#ifndef CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
#define CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_download_item.h"

// Lets a download go on. Call once, on any thread; a callback released without Continue
// cancels the download.
class CefBeforeDownloadCallback : public virtual CefBaseRefCounted {
 public:
  // Writes the download to `download_path` (the suggested name in the framework's download
  // folder when empty); with `show_dialog` the user picks the file first.
  virtual void Continue(const CefString& download_path, bool show_dialog) = 0;
};

// Controls a download under way. Any thread.
class CefDownloadItemCallback : public virtual CefBaseRefCounted {
 public:
  // Cancels the download; nothing of it stays on disk.
  virtual void Cancel() = 0;
};

// A browser's downloads. Main thread. Without a handler every download is refused.
class CefDownloadHandler : public virtual CefBaseRefCounted {
 public:
  // A download of `url` with `request_method` is about to start. False refuses it.
  virtual bool CanDownload(CefRefPtr<CefBrowser> browser,
                           const CefString& url,
                           const CefString& request_method) {
    return true;
  }
  // The download was allowed: `callback` decides where it goes; not calling Continue cancels
  // it.
  virtual void OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefDownloadItem> download_item,
                                const CefString& suggested_name,
                                CefRefPtr<CefBeforeDownloadCallback> callback) {}
  // The download's state changed; `callback` may cancel it.
  virtual void OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefDownloadItem> download_item,
                                 CefRefPtr<CefDownloadItemCallback> callback) {}
};

#endif  // CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
