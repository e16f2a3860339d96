#ifndef CEF_INCLUDE_CEF_RESPONSE_H_
#define CEF_INCLUDE_CEF_RESPONSE_H_

#include <map>

#include "include/cef_base.h"

// One HTTP response. Any thread, one thread at a time.
class CefResponse : public virtual CefBaseRefCounted {
 public:
  typedef std::multimap<CefString, CefString> HeaderMap;

  // A new empty response (status 0).
  static CefRefPtr<CefResponse> Create();

  virtual bool IsReadOnly() = 0;
  // The error that ended the response; ERR_NONE when none.
  virtual cef_errorcode_t GetError() = 0;
  virtual void SetError(cef_errorcode_t error) = 0;
  virtual int GetStatus() = 0;
  virtual void SetStatus(int status) = 0;
  virtual CefString GetStatusText() = 0;
  virtual void SetStatusText(const CefString& status_text) = 0;
  virtual CefString GetMimeType() = 0;
  virtual void SetMimeType(const CefString& mime_type) = 0;
  virtual CefString GetCharset() = 0;
  virtual void SetCharset(const CefString& charset) = 0;
  // The first value of header `name` (case-insensitive); empty when absent.
  virtual CefString GetHeaderByName(const CefString& name) = 0;
  virtual void SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) = 0;
  virtual void GetHeaderMap(HeaderMap& header_map) = 0;
  virtual void SetHeaderMap(const HeaderMap& header_map) = 0;
  // The URL the response came from.
  virtual CefString GetURL() = 0;
  virtual void SetURL(const CefString& url) = 0;
};

#endif  // CEF_INCLUDE_CEF_RESPONSE_H_
