/*
 * Builds binary values from a caller's buffer, compares them and copies ranges out. Create copies
 * the bytes, so the caller keeps ownership of its buffer.
 */
#include "libcef/values/binary_value_impl.h"

#include <algorithm>
#include <cstring>

namespace cef_internal {

CefRefPtr<CefBinaryValue> BinaryValueImpl::Create(const void* data, size_t size) {
  if (!data && size > 0)
    return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(data);
  return new BinaryValueImpl(std::vector<uint8_t>(bytes, bytes + size));
}

bool BinaryValueImpl::IsEqual(CefRefPtr<CefBinaryValue> that) {
  if (!that || that->GetSize() != bytes_.size())
    return false;
  return bytes_.empty() || std::memcmp(that->GetRawData(), bytes_.data(), bytes_.size()) == 0;
}

size_t BinaryValueImpl::GetData(void* buffer, size_t buffer_size, size_t data_offset) {
  if (!buffer || data_offset >= bytes_.size())
    return 0;
  // The offset test above keeps the subtraction from wrapping. With 10 bytes, offset 8 and room
  // for 4, 2 are copied.
  const size_t count = std::min(buffer_size, bytes_.size() - data_offset);
  std::memcpy(buffer, bytes_.data() + data_offset, count);
  return count;
}

}  // namespace cef_internal
