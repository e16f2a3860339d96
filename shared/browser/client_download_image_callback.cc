/*
 * Passes a downloaded image on to the client handler as a favicon notification.
 */
#include "shared/browser/client_download_image_callback.h"

#include "shared/browser/client_handler.h"

namespace client {

ClientDownloadImageCallback::ClientDownloadImageCallback(
    CefRefPtr<ClientHandler> client_handler)
    : client_handler_(client_handler) {}

ClientDownloadImageCallback::~ClientDownloadImageCallback() = default;

void ClientDownloadImageCallback::OnDownloadImageFinished(const CefString& image_url,
                                                          int http_status_code,
                                                          CefRefPtr<CefImage> image) {
  // CEF gives a null image when the download fails, and the handler is then not told.
  if (image)
    client_handler_->NotifyFavicon(image);
}

}  // namespace client
