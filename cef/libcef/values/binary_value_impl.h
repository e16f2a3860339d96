/*
 * Wraps a byte vector that is filled by the constructor and never changes afterwards. A pointer
 * from GetRawData therefore holds for as long as the object lives, and reads need no lock.
 */
#ifndef CEF_LIBCEF_VALUES_BINARY_VALUE_IMPL_H_
#define CEF_LIBCEF_VALUES_BINARY_VALUE_IMPL_H_

#include <cstdint>
#include <vector>

#include "include/cef_values.h"

namespace cef_internal {

class BinaryValueImpl : public CefBinaryValue {
 public:
  explicit BinaryValueImpl(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // CefBinaryValue::Create.
  static CefRefPtr<CefBinaryValue> Create(const void* data, size_t size);

  // CefBinaryValue methods:
  bool IsValid() override { return true; }
  bool IsEqual(CefRefPtr<CefBinaryValue> that) override;
  CefRefPtr<CefBinaryValue> Copy() override { return new BinaryValueImpl(bytes_); }
  // An empty vector's data() may or may not be null, so the empty case is made null explicitly.
  const void* GetRawData() override { return bytes_.empty() ? nullptr : bytes_.data(); }
  size_t GetSize() override { return bytes_.size(); }
  size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) override;

 private:
  const std::vector<uint8_t> bytes_;

  IMPLEMENT_REFCOUNTING(BinaryValueImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VALUES_BINARY_VALUE_IMPL_H_
