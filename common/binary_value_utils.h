#ifndef COMMON_BINARY_VALUE_UTILS_H_
#define COMMON_BINARY_VALUE_UTILS_H_

#include <chrono>
#include <cstdint>
#include <vector>

#include "include/cef_values.h"

// Helpers for the binary payloads of the test process messages.
namespace bv_utils {

using TimePoint = std::chrono::steady_clock::time_point;

// The payload a renderer sends: an id at byte 0 and a steady-clock time at
// byte 8.
struct RendererMessage {
  int test_id;
  TimePoint start_time;
};

TimePoint Now();

// A new binary value holding a copy of |data|.
CefRefPtr<CefBinaryValue> CreateCefBinaryValue(const std::vector<uint8_t>& data);

// Copies every byte of |data| to |dst|, which must hold at least that many.
void CopyDataIntoMemory(const std::vector<uint8_t>& data, void* dst);

// The renderer message at the start of |value|; bytes it lacks read as zero.
RendererMessage GetRendererMsgFromBinary(const CefRefPtr<CefBinaryValue>& value);

}  // namespace bv_utils

#endif  // COMMON_BINARY_VALUE_UTILS_H_
