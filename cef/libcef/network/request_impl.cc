/*
 * Keeps requests, their bodies and the body elements as plain values, with one mutex in each
 * object. A setter of the client interface tests the read-only flag under the same lock as its
 * write and leaves the object unchanged once the flag is set. Freezing runs downwards, from the
 * request to its body and from there to the elements, and no method here clears the flag again.
 * Where two locks are held at once, the body's is taken before the element's.
 */
#include "libcef/network/request_impl.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "libcef/network/header_names.h"

namespace cef_internal {
namespace {

// Starts at 1 because a request holds 0 until AssignIdentifier runs: the first request to ask gets
// 1, the next 2. Being atomic, it serves requests that hold different mutexes.
std::atomic<uint64_t> g_next_request_identifier{1};

}  // namespace

void RequestImpl::SetReadOnly() {
  CefRefPtr<CefPostData> post_data;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    read_only_ = true;
    // The reference is copied out so that the body is frozen after this lock is released; the
    // request's mutex is not held while the body takes its own. A null body, or one of another
    // class, makes the cast below null and is passed over.
    post_data = post_data_;
  }
  if (auto* impl = dynamic_cast<PostDataImpl*>(post_data.get()))
    impl->SetReadOnly();
}

// Unlike the client's setters, this one, SetTransitionType and AssignIdentifier do not test
// read_only_, so they still take effect on a frozen request.
void RequestImpl::SetResourceType(cef_resource_type_t type) {
  std::lock_guard<std::mutex> lock(mutex_);
  resource_type_ = type;
}

void RequestImpl::SetTransitionType(cef_transition_type_t type) {
  std::lock_guard<std::mutex> lock(mutex_);
  transition_type_ = type;
}

void RequestImpl::AssignIdentifier() {
  std::lock_guard<std::mutex> lock(mutex_);
  identifier_ = g_next_request_identifier++;
}

bool RequestImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

CefString RequestImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void RequestImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    url_ = url;
}

CefString RequestImpl::GetMethod() {
  std::lock_guard<std::mutex> lock(mutex_);
  return method_;
}

void RequestImpl::SetMethod(const CefString& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  method_ = method;
  // Remembers that the method was chosen, whatever its value, so that SetPostData keeps it: after
  // SetMethod("PUT") a body leaves PUT in place, and an explicit GET stays GET too.
  method_set_ = true;
}

CefRefPtr<CefPostData> RequestImpl::GetPostData() {
  std::lock_guard<std::mutex> lock(mutex_);
  return post_data_;
}

void RequestImpl::SetPostData(CefRefPtr<CefPostData> post_data) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  post_data_ = post_data;
  // With no chosen method, a body turns the default GET into POST. A null body changes nothing
  // here, so a POST that came from an earlier body remains.
  if (post_data_ && !method_set_)
    method_ = "POST";
}

void RequestImpl::GetHeaderMap(HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  header_map = headers_;
}

void RequestImpl::SetHeaderMap(const HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    headers_ = header_map;
}

CefString RequestImpl::GetHeaderByName(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return FindHeader(headers_, name);
}

void RequestImpl::SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    SetHeader(headers_, name, value, overwrite);
}

// Replaces all four values under one lock, so that a getter cannot run between them. The method
// counts as chosen here, and a body does not turn it into POST.
void RequestImpl::Set(const CefString& url,
                      const CefString& method,
                      CefRefPtr<CefPostData> post_data,
                      const HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  url_ = url;
  method_ = method;
  method_set_ = true;
  post_data_ = post_data;
  headers_ = header_map;
}

cef_resource_type_t RequestImpl::GetResourceType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return resource_type_;
}

cef_transition_type_t RequestImpl::GetTransitionType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return transition_type_;
}

uint64_t RequestImpl::GetIdentifier() {
  std::lock_guard<std::mutex> lock(mutex_);
  return identifier_;
}

void PostDataImpl::SetReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = true;
  // The body's lock stays held while each element takes its own, so an element must not call back
  // into its body. AddElement stores PostDataElementImpl objects, which is what this cast needs.
  for (const auto& element : elements_) {
    if (auto* impl = dynamic_cast<PostDataElementImpl*>(element.get()))
      impl->SetReadOnly();
  }
}

// Grows the result by one element at a time and copies behind what is already there. With the
// bytes "ab", a file and the bytes "cde", the second copy starts at offset 2 and the result is
// "abcde". With no bytes elements it is empty.
std::string PostDataImpl::Bytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string bytes;
  for (const auto& element : elements_) {
    if (element->GetType() != PDE_TYPE_BYTES)
      continue;
    const size_t offset = bytes.size();
    bytes.resize(offset + element->GetBytesCount());
    element->GetBytes(element->GetBytesCount(), bytes.data() + offset);
  }
  return bytes;
}

bool PostDataImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

size_t PostDataImpl::GetElementCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return elements_.size();
}

void PostDataImpl::GetElements(ElementVector& elements) {
  std::lock_guard<std::mutex> lock(mutex_);
  elements = elements_;
}

bool PostDataImpl::RemoveElement(CefRefPtr<CefPostDataElement> element) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return false;
  // Compares pointers, not contents: two elements holding equal bytes are different here.
  auto found = std::find(elements_.begin(), elements_.end(), element);
  if (found == elements_.end())
    return false;
  elements_.erase(found);
  return true;
}

bool PostDataImpl::AddElement(CefRefPtr<CefPostDataElement> element) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_ || !element)
    return false;
  // Elements made elsewhere are copied into one of ours, so that SetReadOnly reaches them.
  CefRefPtr<PostDataElementImpl> own = new PostDataElementImpl();
  // The copy is made now, so later changes to the caller's element do not reach the body. An
  // element of neither type leaves `own` empty, and it is still added and counted.
  if (element->GetType() == PDE_TYPE_FILE) {
    own->SetToFile(element->GetFile());
  } else if (element->GetType() == PDE_TYPE_BYTES) {
    std::string bytes(element->GetBytesCount(), '\0');
    element->GetBytes(bytes.size(), bytes.data());
    own->SetToBytes(bytes.size(), bytes.data());
  }
  elements_.push_back(own);
  return true;
}

void PostDataImpl::RemoveElements() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    elements_.clear();
}

void PostDataElementImpl::SetReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = true;
}

bool PostDataElementImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

void PostDataElementImpl::SetToEmpty() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  type_ = PDE_TYPE_EMPTY;
  bytes_.clear();
  file_.clear();
}

void PostDataElementImpl::SetToFile(const CefString& file_name) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  type_ = PDE_TYPE_FILE;
  // Each setter clears the content of the other kind, so that GetFile and GetBytesCount do not
  // report leftovers of an earlier type.
  bytes_.clear();
  file_ = file_name;
}

void PostDataElementImpl::SetToBytes(size_t size, const void* bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (read_only_)
    return;
  type_ = PDE_TYPE_BYTES;
  // Copies the bytes, so the caller may free its buffer after the call. The size decides the
  // length, and zero bytes inside the data are kept.
  bytes_.assign(static_cast<const char*>(bytes), size);
  file_.clear();
}

cef_postdataelement_type_t PostDataElementImpl::GetType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return type_;
}

CefString PostDataElementImpl::GetFile() {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_;
}

size_t PostDataElementImpl::GetBytesCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_.size();
}

size_t PostDataElementImpl::GetBytes(size_t size, void* bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Copies no more than the smaller of the two sizes, from the front on each call: with 4 bytes
  // stored, a size of 10 returns 4 and a size of 2 returns the first 2.
  const size_t count = std::min(size, bytes_.size());
  std::memcpy(bytes, bytes_.data(), count);
  return count;
}

// The new request is writable and has the method GET and the identifier 0.
CefRefPtr<CefRequest> CreateRequest() {
  return new RequestImpl();
}

CefRefPtr<CefPostData> CreatePostData() {
  return new PostDataImpl();
}

CefRefPtr<CefPostDataElement> CreatePostDataElement() {
  return new PostDataElementImpl();
}

}  // namespace cef_internal
