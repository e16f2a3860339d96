#ifndef CEF_LIBCEF_BROWSER_PROCESS_MESSAGE_IMPL_H_
#define CEF_LIBCEF_BROWSER_PROCESS_MESSAGE_IMPL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "include/cef_process_message.h"
#include "include/cef_shared_process_message_builder.h"

namespace cef_internal {

// The bytes of a shared process message; in this framework pages live in the engine's
// processes, so the bytes travel with the message and the region is a plain buffer.
class SharedMemoryRegionImpl : public CefSharedMemoryRegion {
 public:
  explicit SharedMemoryRegionImpl(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // CefSharedMemoryRegion methods:
  bool IsValid() override { return true; }
  size_t Size() override { return bytes_.size(); }
  void* Memory() override { return bytes_.data(); }

 private:
  std::vector<uint8_t> bytes_;

  IMPLEMENT_REFCOUNTING(SharedMemoryRegionImpl);
};

// A process message with either an argument list or a region.
class ProcessMessageImpl : public CefProcessMessage {
 public:
  // A message with `arguments` (an empty list when null).
  ProcessMessageImpl(std::string name, CefRefPtr<CefListValue> arguments, bool read_only);
  // A message carrying `region`.
  ProcessMessageImpl(std::string name, CefRefPtr<SharedMemoryRegionImpl> region, bool read_only);

  // Marks the message sent: it is no longer valid.
  void Invalidate() { valid_ = false; }
  // The region as this framework made it; null for a message with arguments.
  CefRefPtr<SharedMemoryRegionImpl> region() const { return region_; }

  // CefProcessMessage methods:
  bool IsValid() override { return valid_; }
  bool IsReadOnly() override { return read_only_; }
  CefRefPtr<CefProcessMessage> Copy() override;
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }
  CefRefPtr<CefSharedMemoryRegion> GetSharedMemoryRegion() override { return region_; }

 private:
  const std::string name_;
  const CefRefPtr<CefListValue> arguments_;
  const CefRefPtr<SharedMemoryRegionImpl> region_;
  const bool read_only_;
  bool valid_ = true;

  IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

// CefSharedProcessMessageBuilder over a buffer.
class SharedProcessMessageBuilderImpl : public CefSharedProcessMessageBuilder {
 public:
  SharedProcessMessageBuilderImpl(std::string name, size_t byte_size);

  // CefSharedProcessMessageBuilder methods:
  bool IsValid() override { return !built_; }
  size_t Size() override { return bytes_.size(); }
  void* Memory() override { return built_ ? nullptr : bytes_.data(); }
  CefRefPtr<CefProcessMessage> Build() override;

 private:
  const std::string name_;
  std::vector<uint8_t> bytes_;
  bool built_ = false;

  IMPLEMENT_REFCOUNTING(SharedProcessMessageBuilderImpl);
};

// CefProcessMessage::Create.
CefRefPtr<CefProcessMessage> CreateProcessMessage(const CefString& name);
// CefSharedProcessMessageBuilder::Create.
CefRefPtr<CefSharedProcessMessageBuilder> CreateSharedProcessMessageBuilder(
    const CefString& name, size_t byte_size);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_PROCESS_MESSAGE_IMPL_H_
