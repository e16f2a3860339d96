#ifndef SHARED_BROWSER_CLIENT_DOWNLOAD_IMAGE_CALLBACK_H_
#define SHARED_BROWSER_CLIENT_DOWNLOAD_IMAGE_CALLBACK_H_

#include "include/cef_browser.h"

namespace client {

class ClientHandler;

// Hands a downloaded favicon to the handler that asked for it, which it keeps alive until
// then.
class ClientDownloadImageCallback : public CefDownloadImageCallback {
 public:
  explicit ClientDownloadImageCallback(CefRefPtr<ClientHandler> client_handler);
  ClientDownloadImageCallback(const ClientDownloadImageCallback&) = delete;
  ClientDownloadImageCallback& operator=(const ClientDownloadImageCallback&) = delete;

  // CefDownloadImageCallback methods:
  void OnDownloadImageFinished(const CefString& image_url,
                               int http_status_code,
                               CefRefPtr<CefImage> image) override;

 private:
  ~ClientDownloadImageCallback() override;

  CefRefPtr<ClientHandler> client_handler_;

  IMPLEMENT_REFCOUNTING(ClientDownloadImageCallback);
};

}  // namespace client

#endif  // SHARED_BROWSER_CLIENT_DOWNLOAD_IMAGE_CALLBACK_H_
