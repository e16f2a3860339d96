/*
 * Decodes Base64 through a lookup table and a bit buffer that takes in six bits per character and
 * gives out eight per byte.
 */
#include "libcef/view/base64.h"

#include <array>

namespace cef_internal::view_base64 {

std::vector<uint8_t> DecodeBase64(const std::string& text) {
  // Built on the first call, which C++ makes thread-safe, and never freed, so it stays usable
  // during shutdown.
  static const auto* values = [] {
    auto* table = new std::array<int8_t, 256>();
    table->fill(-1);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
      (*table)[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
  }();
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int bit_count = 0;
  for (const char c : text) {
    const int value = (*values)[static_cast<uint8_t>(c)];
    if (value < 0)
      continue;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      // The cast drops bits already given out. For "QQ==" the two Qs (16 each) make 1040 with 12
      // bits; 1040 >> 4 is 65, "A", and the last 4 bits are never written.
      bytes.push_back(static_cast<uint8_t>(bits >> bit_count));
    }
  }
  return bytes;
}

}  // namespace cef_internal::view_base64
