/*
 * Implements the CefResponse accessors as locked reads and writes of one object's fields. Getters
 * copy a value out, and setters store one only while the object is still writable. The flag set by
 * SetReadOnly is tested under the same mutex that guards the data, so a setter running on another
 * thread finishes either wholly before the switch or has no effect after it.
 */
#include "libcef/network/response_impl.h"

#include "libcef/network/header_names.h"

namespace cef_internal {

// Nothing sets the flag back, so a response stays frozen for the rest of its life.
void ResponseImpl::SetReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = true;
}

bool ResponseImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

cef_errorcode_t ResponseImpl::GetError() {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

// On a read-only response the call is dropped silently, as in the other setters; a caller that
// needs to know must ask IsReadOnly first.
void ResponseImpl::SetError(cef_errorcode_t error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    error_ = error;
}

int ResponseImpl::GetStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void ResponseImpl::SetStatus(int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    status_ = status;
}

CefString ResponseImpl::GetStatusText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_text_;
}

void ResponseImpl::SetStatusText(const CefString& status_text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    status_text_ = status_text;
}

CefString ResponseImpl::GetMimeType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mime_type_;
}

void ResponseImpl::SetMimeType(const CefString& mime_type) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    mime_type_ = mime_type;
}

CefString ResponseImpl::GetCharset() {
  std::lock_guard<std::mutex> lock(mutex_);
  return charset_;
}

void ResponseImpl::SetCharset(const CefString& charset) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    charset_ = charset;
}

CefString ResponseImpl::GetHeaderByName(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return FindHeader(headers_, name);
}

void ResponseImpl::SetHeaderByName(const CefString& name, const CefString& value, bool overwrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    SetHeader(headers_, name, value, overwrite);
}

// Replaces whatever the caller's map held with a copy, so later changes to either map don't reach
// the other.
void ResponseImpl::GetHeaderMap(HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  header_map = headers_;
}

// Swaps the whole map instead of merging, so headers absent from the new map are gone.
void ResponseImpl::SetHeaderMap(const HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    headers_ = header_map;
}

CefString ResponseImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void ResponseImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    url_ = url;
}

// The new response is writable, with status 0 and ERR_NONE, until its creator fills it in and
// freezes it.
CefRefPtr<CefResponse> CreateResponse() {
  return new ResponseImpl();
}

}  // namespace cef_internal
