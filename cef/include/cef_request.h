#ifndef CEF_INCLUDE_CEF_REQUEST_H_
#define CEF_INCLUDE_CEF_REQUEST_H_

#include <cstdint>
#include <map>
#include <vector>

#include "include/cef_base.h"

class CefPostData;
class CefPostDataElement;

// One HTTP request. A request handed to a callback is writable during the callback only,
// unless it is read-only. Any thread, one thread at a time.
class CefRequest : public virtual CefBaseRefCounted {
 public:
  // Header names to values; a name may appear more than once.
  typedef std::multimap<CefString, CefString> HeaderMap;

  // A new empty GET request.
  static CefRefPtr<CefRequest> Create();

  // True when the request cannot be changed.
  virtual bool IsReadOnly() = 0;
  virtual CefString GetURL() = 0;
  virtual void SetURL(const CefString& url) = 0;
  // The method; "GET", or "POST" once post data is set, unless set otherwise.
  virtual CefString GetMethod() = 0;
  virtual void SetMethod(const CefString& method) = 0;
  // The body; null when there is none.
  virtual CefRefPtr<CefPostData> GetPostData() = 0;
  virtual void SetPostData(CefRefPtr<CefPostData> post_data) = 0;
  // Copies the headers into `header_map` / replaces them with `header_map`.
  virtual void GetHeaderMap(HeaderMap& header_map) = 0;
  virtual void SetHeaderMap(const HeaderMap& header_map) = 0;
  // The first value of header `name` (case-insensitive); empty when absent.
  virtual CefString GetHeaderByName(const CefString& name) = 0;
  // Sets header `name` to `value`; an existing one is replaced only with `overwrite`.
  virtual void SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) = 0;
  // Sets URL, method, body and headers at once.
  virtual void Set(const CefString& url,
                   const CefString& method,
                   CefRefPtr<CefPostData> post_data,
                   const HeaderMap& header_map) = 0;
  // The kind of resource the request loads.
  virtual cef_resource_type_t GetResourceType() = 0;
  // How the navigation came about; TT_EXPLICIT for requests that are no navigation.
  virtual cef_transition_type_t GetTransitionType() = 0;
  // The request's identifier, unique in the process; 0 before it is sent.
  virtual uint64_t GetIdentifier() = 0;
};

// The body of a request: a list of elements. Any thread, one thread at a time.
class CefPostData : public virtual CefBaseRefCounted {
 public:
  typedef std::vector<CefRefPtr<CefPostDataElement>> ElementVector;

  // A new empty body.
  static CefRefPtr<CefPostData> Create();

  virtual bool IsReadOnly() = 0;
  virtual size_t GetElementCount() = 0;
  virtual void GetElements(ElementVector& elements) = 0;
  // True when `element` was found and removed.
  virtual bool RemoveElement(CefRefPtr<CefPostDataElement> element) = 0;
  // True when added (false when read-only).
  virtual bool AddElement(CefRefPtr<CefPostDataElement> element) = 0;
  virtual void RemoveElements() = 0;
};

// One element of a request body: bytes or a file. Any thread, one thread at a time.
class CefPostDataElement : public virtual CefBaseRefCounted {
 public:
  // A new empty element.
  static CefRefPtr<CefPostDataElement> Create();

  virtual bool IsReadOnly() = 0;
  virtual void SetToEmpty() = 0;
  virtual void SetToFile(const CefString& file_name) = 0;
  // Copies `size` bytes from `bytes`.
  virtual void SetToBytes(size_t size, const void* bytes) = 0;
  virtual cef_postdataelement_type_t GetType() = 0;
  virtual CefString GetFile() = 0;
  virtual size_t GetBytesCount() = 0;
  // Copies at most `size` bytes into `bytes`; returns how many.
  virtual size_t GetBytes(size_t size, void* bytes) = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_H_
