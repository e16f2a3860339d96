/*
 * Declares the response object that is filled through its setters and then frozen for its readers.
 * Every accessor is a virtual of CefResponse, while SetReadOnly belongs to the implementation
 * alone, so code holding just the interface can't freeze a response.
 */
#ifndef CEF_LIBCEF_NETWORK_RESPONSE_IMPL_H_
#define CEF_LIBCEF_NETWORK_RESPONSE_IMPL_H_

#include <mutex>

#include "include/cef_response.h"

namespace cef_internal {

// CefResponse: plain data behind a lock; read-only once SetReadOnly() was called.
class ResponseImpl : public CefResponse {
 public:
  ResponseImpl() = default;
  ResponseImpl(const ResponseImpl&) = delete;
  ResponseImpl& operator=(const ResponseImpl&) = delete;

  void SetReadOnly();

  // CefResponse methods:
  bool IsReadOnly() override;
  cef_errorcode_t GetError() override;
  void SetError(cef_errorcode_t error) override;
  int GetStatus() override;
  void SetStatus(int status) override;
  CefString GetStatusText() override;
  void SetStatusText(const CefString& status_text) override;
  CefString GetMimeType() override;
  void SetMimeType(const CefString& mime_type) override;
  CefString GetCharset() override;
  void SetCharset(const CefString& charset) override;
  CefString GetHeaderByName(const CefString& name) override;
  void SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) override;
  void GetHeaderMap(HeaderMap& header_map) override;
  void SetHeaderMap(const HeaderMap& header_map) override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;

 private:
  // Guards all the fields below, read_only_ included. It isn't recursive, so a method holding it
  // must not call another accessor of the same object.
  std::mutex mutex_;
  bool read_only_ = false;
  cef_errorcode_t error_ = ERR_NONE;
  // Stays 0 until SetStatus is called, which is no valid HTTP status.
  int status_ = 0;
  CefString status_text_;
  CefString mime_type_;
  CefString charset_;
  HeaderMap headers_;
  CefString url_;

  IMPLEMENT_REFCOUNTING(ResponseImpl);
};

// The entry point CefResponse::Create.
CefRefPtr<CefResponse> CreateResponse();

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_RESPONSE_IMPL_H_
