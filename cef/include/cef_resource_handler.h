#ifndef CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
#define CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_

#include <cstdint>

#include "include/cef_base.h"
#include "include/cef_callback.h"
#include "include/cef_request.h"
#include "include/cef_response.h"

// Continues a Skip that answered later. Any thread.
class CefResourceSkipCallback : public virtual CefBaseRefCounted {
 public:
  // `bytes_skipped` above 0, or an error code (cef_errorcode_t) at or below 0.
  virtual void Continue(int64_t bytes_skipped) = 0;
};

// Continues a Read that answered later. Any thread.
class CefResourceReadCallback : public virtual CefBaseRefCounted {
 public:
  // `bytes_read` above 0, 0 at the end, or an error code (cef_errorcode_t) below 0.
  virtual void Continue(int bytes_read) = 0;
};

// Answers one request in place of the network. IO thread unless a method says otherwise.
class CefResourceHandler : public virtual CefBaseRefCounted {
 public:
  // Opens the response. Set `handle_request` and return true to go on at once, return false
  // with `handle_request` set to cancel, or return true with it unset and call `callback`
  // later.
  virtual bool Open(CefRefPtr<CefRequest> request,
                    bool& handle_request,
                    CefRefPtr<CefCallback> callback) {
    handle_request = true;
    return false;
  }
  // Fills `response` (status, MIME type, headers); `response_length` is the body's size, or
  // -1 when unknown; a non-empty `redirect_url` redirects.
  virtual void GetResponseHeaders(CefRefPtr<CefResponse> response,
                                  int64_t& response_length,
                                  CefString& redirect_url) = 0;
  // Skips `bytes_to_skip` bytes of the body. True with `bytes_skipped` set, or with it 0 and
  // `callback` later; false with it at or below 0 on failure.
  virtual bool Skip(int64_t bytes_to_skip,
                    int64_t& bytes_skipped,
                    CefRefPtr<CefResourceSkipCallback> callback) {
    bytes_skipped = ERR_NOT_IMPLEMENTED;
    return false;
  }
  // Copies up to `bytes_to_read` bytes of the body to `data_out`. True with `bytes_read` above
  // 0, or with it 0 and `callback` later (`data_out` stays valid until then); false at the end
  // (`bytes_read` 0) or on failure (below 0).
  virtual bool Read(void* data_out,
                    int bytes_to_read,
                    int& bytes_read,
                    CefRefPtr<CefResourceReadCallback> callback) {
    bytes_read = 0;
    return false;
  }
  // The request was cancelled; any thread. Nothing more is asked.
  virtual void Cancel() = 0;
};

#endif  // CEF_INCLUDE_CEF_RESOURCE_HANDLER_H_
