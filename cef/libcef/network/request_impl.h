#ifndef CEF_LIBCEF_NETWORK_REQUEST_IMPL_H_
#define CEF_LIBCEF_NETWORK_REQUEST_IMPL_H_

#include <mutex>
#include <string>
#include <vector>

#include "include/cef_request.h"

namespace cef_internal {

// CefRequest: plain data behind a lock; read-only once SetReadOnly() was called.
class RequestImpl : public CefRequest {
 public:
  RequestImpl() = default;
  RequestImpl(const RequestImpl&) = delete;
  RequestImpl& operator=(const RequestImpl&) = delete;

  // Makes the request and its post data read-only from now on.
  void SetReadOnly();
  void SetResourceType(cef_resource_type_t type);
  void SetTransitionType(cef_transition_type_t type);
  // Gives the request the next identifier of the process.
  void AssignIdentifier();

  // CefRequest methods:
  bool IsReadOnly() override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;
  CefString GetMethod() override;
  void SetMethod(const CefString& method) override;
  CefRefPtr<CefPostData> GetPostData() override;
  void SetPostData(CefRefPtr<CefPostData> post_data) override;
  void GetHeaderMap(HeaderMap& header_map) override;
  void SetHeaderMap(const HeaderMap& header_map) override;
  CefString GetHeaderByName(const CefString& name) override;
  void SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) override;
  void Set(const CefString& url,
           const CefString& method,
           CefRefPtr<CefPostData> post_data,
           const HeaderMap& header_map) override;
  cef_resource_type_t GetResourceType() override;
  cef_transition_type_t GetTransitionType() override;
  uint64_t GetIdentifier() override;

 private:
  std::mutex mutex_;
  bool read_only_ = false;
  CefString url_;
  CefString method_ = "GET";
  bool method_set_ = false;
  CefRefPtr<CefPostData> post_data_;
  HeaderMap headers_;
  cef_resource_type_t resource_type_ = RT_SUB_RESOURCE;
  cef_transition_type_t transition_type_ = TT_EXPLICIT;
  uint64_t identifier_ = 0;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

// CefPostData: a list of elements behind a lock.
class PostDataImpl : public CefPostData {
 public:
  PostDataImpl() = default;
  PostDataImpl(const PostDataImpl&) = delete;
  PostDataImpl& operator=(const PostDataImpl&) = delete;

  // Makes the body and its elements read-only.
  void SetReadOnly();
  // The bytes of every bytes element, in order (file elements contribute nothing).
  std::string Bytes();

  // CefPostData methods:
  bool IsReadOnly() override;
  size_t GetElementCount() override;
  void GetElements(ElementVector& elements) override;
  bool RemoveElement(CefRefPtr<CefPostDataElement> element) override;
  bool AddElement(CefRefPtr<CefPostDataElement> element) override;
  void RemoveElements() override;

 private:
  std::mutex mutex_;
  bool read_only_ = false;
  ElementVector elements_;

  IMPLEMENT_REFCOUNTING(PostDataImpl);
};

// CefPostDataElement: empty, bytes or a file name.
class PostDataElementImpl : public CefPostDataElement {
 public:
  PostDataElementImpl() = default;
  PostDataElementImpl(const PostDataElementImpl&) = delete;
  PostDataElementImpl& operator=(const PostDataElementImpl&) = delete;

  void SetReadOnly();

  // CefPostDataElement methods:
  bool IsReadOnly() override;
  void SetToEmpty() override;
  void SetToFile(const CefString& file_name) override;
  void SetToBytes(size_t size, const void* bytes) override;
  cef_postdataelement_type_t GetType() override;
  CefString GetFile() override;
  size_t GetBytesCount() override;
  size_t GetBytes(size_t size, void* bytes) override;

 private:
  std::mutex mutex_;
  bool read_only_ = false;
  cef_postdataelement_type_t type_ = PDE_TYPE_EMPTY;
  std::string bytes_;
  CefString file_;

  IMPLEMENT_REFCOUNTING(PostDataElementImpl);
};

// The entry points CefRequest::Create, CefPostData::Create and CefPostDataElement::Create.
CefRefPtr<CefRequest> CreateRequest();
CefRefPtr<CefPostData> CreatePostData();
CefRefPtr<CefPostDataElement> CreatePostDataElement();

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_REQUEST_IMPL_H_
