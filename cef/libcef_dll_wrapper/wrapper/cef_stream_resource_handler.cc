/*
 * Serves a response body from a stream, with a fixed status, MIME type and optional headers. Open
 * accepts the request at once, GetResponseHeaders describes the response, and Read then pulls the
 * stream block by block until it yields nothing. The shorter constructor stands for a plain 200
 * response without extra headers.
 */
#include "include/wrapper/cef_stream_resource_handler.h"

CefStreamResourceHandler::CefStreamResourceHandler(const CefString& mime_type,
                                                   CefRefPtr<CefStreamReader> stream)
    : CefStreamResourceHandler(200, "OK", mime_type, {}, stream) {}

CefStreamResourceHandler::CefStreamResourceHandler(int status_code,
                                                   const CefString& status_text,
                                                   const CefString& mime_type,
                                                   CefResponse::HeaderMap header_map,
                                                   CefRefPtr<CefStreamReader> stream)
    : status_code_(status_code),
      status_text_(status_text),
      mime_type_(mime_type),
      header_map_(std::move(header_map)),
      stream_(stream) {}

bool CefStreamResourceHandler::Open(CefRefPtr<CefRequest> request,
                                    bool& handle_request,
                                    CefRefPtr<CefCallback> callback) {
  // Setting this with a true result means the request is handled immediately, so the callback is
  // not needed.
  handle_request = true;
  return true;
}

void CefStreamResourceHandler::GetResponseHeaders(CefRefPtr<CefResponse> response,
                                                  int64_t& response_length,
                                                  CefString& redirect_url) {
  response->SetStatus(status_code_);
  response->SetStatusText(status_text_);
  response->SetMimeType(mime_type_);
  if (!header_map_.empty())
    response->SetHeaderMap(header_map_);
  // -1 announces an unknown length, so the body ends when Read reports no more data; without a
  // stream the body is empty.
  response_length = stream_ ? -1 : 0;
}

bool CefStreamResourceHandler::Read(void* data_out,
                                    int bytes_to_read,
                                    int& bytes_read,
                                    CefRefPtr<CefResourceReadCallback> callback) {
  bytes_read = 0;
  if (!stream_ || bytes_to_read <= 0)
    return false;
  // With an item size of 1 the returned item count is the byte count. Zero bytes with a false
  // result marks the end of the response.
  bytes_read = static_cast<int>(stream_->Read(data_out, 1, static_cast<size_t>(bytes_to_read)));
  return bytes_read > 0;
}

void CefStreamResourceHandler::Cancel() {}
