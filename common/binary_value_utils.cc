/*
 * Converts between byte vectors, CEF binary values and the fixed message layout that the renderer
 * sends.
 */
#include "common/binary_value_utils.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace bv_utils {

// The message is copied as raw bytes, so a different padding or clock type must stop the build.
static_assert(offsetof(RendererMessage, start_time) == 8);
static_assert(sizeof(RendererMessage) == 16);

TimePoint Now() {
  return std::chrono::steady_clock::now();
}

CefRefPtr<CefBinaryValue> CreateCefBinaryValue(const std::vector<uint8_t>& data) {
  return CefBinaryValue::Create(data.data(), data.size());
}

void CopyDataIntoMemory(const std::vector<uint8_t>& data, void* dst) {
  std::copy(data.begin(), data.end(), static_cast<uint8_t*>(dst));
}

RendererMessage GetRendererMsgFromBinary(const CefRefPtr<CefBinaryValue>& value) {
  // A value shorter than a message must not make us read past its copy.
  std::vector<uint8_t> buffer(std::max(value->GetSize(), sizeof(RendererMessage)));
  value->GetData(buffer.data(), value->GetSize(), 0);
  RendererMessage message;
  std::memcpy(&message, buffer.data(), sizeof(message));
  return message;
}

}  // namespace bv_utils
