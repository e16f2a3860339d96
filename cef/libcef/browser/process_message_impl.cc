/*
 * Implements process messages that carry either an argument list or a buffer of bytes, and the
 * builder that lets a client fill such a buffer before it becomes a message. The message kind is
 * fixed at construction, and Copy tells the two apart by whether a region is set.
 */
#include "libcef/browser/process_message_impl.h"

#include "libcef/values/list_value_impl.h"

namespace cef_internal {

ProcessMessageImpl::ProcessMessageImpl(std::string name,
                                       CefRefPtr<CefListValue> arguments,
                                       bool read_only)
    : name_(std::move(name)),
      arguments_(arguments ? arguments : CefRefPtr<CefListValue>(new ListValueImpl())),
      read_only_(read_only) {}

ProcessMessageImpl::ProcessMessageImpl(std::string name,
                                       CefRefPtr<SharedMemoryRegionImpl> region,
                                       bool read_only)
    : name_(std::move(name)), region_(region), read_only_(read_only) {}

// The copy is writable and valid even when this message is read-only or already sent. Region bytes
// are duplicated, so writing to the copy's memory leaves this message unchanged.
CefRefPtr<CefProcessMessage> ProcessMessageImpl::Copy() {
  if (region_)
    return new ProcessMessageImpl(name_, new SharedMemoryRegionImpl(region_->bytes()), false);
  return new ProcessMessageImpl(name_, arguments_->Copy(), false);
}

SharedProcessMessageBuilderImpl::SharedProcessMessageBuilderImpl(std::string name,
                                                                 size_t byte_size)
    : name_(std::move(name)), bytes_(byte_size, 0) {}

CefRefPtr<CefProcessMessage> SharedProcessMessageBuilderImpl::Build() {
  // The buffer can be given away once; a second call gets null.
  if (built_)
    return nullptr;
  built_ = true;
  return new ProcessMessageImpl(name_, new SharedMemoryRegionImpl(std::move(bytes_)), false);
}

CefRefPtr<CefProcessMessage> CreateProcessMessage(const CefString& name) {
  // The typed null selects the argument-list constructor; a bare nullptr would fit both overloads
  // and not compile.
  return new ProcessMessageImpl(name.ToString(), CefRefPtr<CefListValue>(), false);
}

CefRefPtr<CefSharedProcessMessageBuilder> CreateSharedProcessMessageBuilder(
    const CefString& name, size_t byte_size) {
  return new SharedProcessMessageBuilderImpl(name.ToString(), byte_size);
}

}  // namespace cef_internal
