/*
 * Answers a request with a body read from a CefStreamReader, and with a status, MIME type and
 * headers that are set when the object is built. The library first calls Open, then
 * GetResponseHeaders, then Read for one piece of the body after another; Cancel can cut this
 * short.
 */
#ifndef CEF_INCLUDE_WRAPPER_CEF_STREAM_RESOURCE_HANDLER_H_
#define CEF_INCLUDE_WRAPPER_CEF_STREAM_RESOURCE_HANDLER_H_

#include <cstdint>

#include "include/cef_resource_handler.h"
#include "include/cef_response.h"
#include "include/cef_stream.h"

// A resource handler that answers with the bytes of a stream. IO thread.
class CefStreamResourceHandler : public CefResourceHandler {
 public:
  // Status 200 "OK" with `mime_type`.
  CefStreamResourceHandler(const CefString& mime_type, CefRefPtr<CefStreamReader> stream);
  // `status_code`, `status_text`, `mime_type` and `header_map`.
  CefStreamResourceHandler(int status_code,
                           const CefString& status_text,
                           const CefString& mime_type,
                           CefResponse::HeaderMap header_map,
                           CefRefPtr<CefStreamReader> stream);
  // Not copyable: the object carries its own reference count, and a copy would share the stream
  // and its read position.
  CefStreamResourceHandler(const CefStreamResourceHandler&) = delete;
  CefStreamResourceHandler& operator=(const CefStreamResourceHandler&) = delete;

  // CefResourceHandler methods:
  bool Open(CefRefPtr<CefRequest> request,
            bool& handle_request,
            CefRefPtr<CefCallback> callback) override;
  void GetResponseHeaders(CefRefPtr<CefResponse> response,
                          int64_t& response_length,
                          CefString& redirect_url) override;
  bool Read(void* data_out,
            int bytes_to_read,
            int& bytes_read,
            CefRefPtr<CefResourceReadCallback> callback) override;
  void Cancel() override;

 private:
  const int status_code_;
  const CefString status_text_;
  const CefString mime_type_;
  const CefResponse::HeaderMap header_map_;
  // The reference keeps the reader alive as long as the handler. The pointer is fixed, but reading
  // moves the position of the stream behind it.
  const CefRefPtr<CefStreamReader> stream_;

  IMPLEMENT_REFCOUNTING(CefStreamResourceHandler);
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_STREAM_RESOURCE_HANDLER_H_
