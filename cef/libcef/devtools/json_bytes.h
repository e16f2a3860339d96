#ifndef CEF_LIBCEF_DEVTOOLS_JSON_BYTES_H_
#define CEF_LIBCEF_DEVTOOLS_JSON_BYTES_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace cef_engine::devtools {

// What the JSON reader and writer share.

// The escapes of JSON strings that stand for one character: the letter after the backslash,
// and the character.
inline constexpr std::pair<char, char> kShortEscapes[] = {
    {'"', '"'}, {'\\', '\\'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};

// Scans of texts of megabytes that test eight bytes at a time.
inline constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// Nonzero when a byte of `word` is below `limit` (at most 0x80).
constexpr uint64_t AnyByteBelow(uint64_t word, unsigned char limit) {
  return (word - kEveryByte * limit) & ~word & (kEveryByte * 0x80);
}
// Nonzero when a byte of `word` is `byte`.
constexpr uint64_t AnyByteIs(uint64_t word, unsigned char byte) {
  return AnyByteBelow(word ^ (kEveryByte * byte), 1);
}
// Nonzero when a byte of `word` is 0x80 or above.
constexpr uint64_t AnyHighByte(uint64_t word) {
  return word & (kEveryByte * 0x80);
}

// The index of the first byte of `text` from `index` on for which `stops` holds, or its size.
// `any_stops` tells of eight bytes (as a word) whether `stops` holds for one of them.
template <class AnyStops, class Stops>
size_t FindByte(std::string_view text, size_t index, AnyStops any_stops, Stops stops) {
  while (true) {
    for (uint64_t word; index + 8 <= text.size(); index += 8) {
      std::memcpy(&word, text.data() + index, 8);
      if (any_stops(word))
        break;
    }
    for (const size_t end = std::min(index + 8, text.size()); index < end; ++index) {
      if (stops(static_cast<unsigned char>(text[index])))
        return index;
    }
    if (index == text.size())
      return index;
  }
}

}  // namespace cef_engine::devtools

#endif  // CEF_LIBCEF_DEVTOOLS_JSON_BYTES_H_
