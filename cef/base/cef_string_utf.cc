#include "include/internal/cef_string.h"

#include <cstdint>
#include <cstring>

namespace cef_string_utf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at `utf8[index]`, advancing `index`. An invalid sequence gives one
// U+FFFD for its longest valid beginning (or for one byte when even that is invalid).
char32_t DecodeUtf8(std::string_view utf8, size_t& index) {
  const unsigned char lead = utf8[index++];
  if (lead < 0x80)
    return lead;
  int length = 0;
  char32_t code = 0;
  // The range of the byte after the lead; later ones are always 80..BF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return kReplacement;
  }
  for (int i = 1; i < length; ++i, low = 0x80, high = 0xBF) {
    if (index >= utf8.size())
      return kReplacement;
    const unsigned char byte = utf8[index];
    if (byte < low || byte > high)
      return kReplacement;
    code = (code << 6) | (byte & 0x3F);
    ++index;
  }
  return code;
}

void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The end of the run of ASCII units of `text` that starts at `index`: most text is ASCII, and
// its runs are found a word at a time.
template <class Text>
size_t AsciiRunEnd(const Text& text, size_t index) {
  using Unit = typename Text::value_type;
  constexpr size_t kUnitsPerWord = sizeof(uint64_t) / sizeof(Unit);
  // The bits that are set in a word of units only when one is not ASCII.
  constexpr uint64_t kNotAscii =
      sizeof(Unit) == 1 ? 0x8080808080808080ULL : 0xFF80FF80FF80FF80ULL;
  for (uint64_t word; index + kUnitsPerWord <= text.size(); index += kUnitsPerWord) {
    std::memcpy(&word, text.data() + index, sizeof(word));
    if (word & kNotAscii)
      break;
  }
  while (index < text.size() && static_cast<char32_t>(text[index]) < 0x80)
    ++index;
  return index;
}

// Appends the ASCII units text[begin, end) to `out`, one unit each, in a loop the compiler
// vectorizes: most text is ASCII, and a unit at a time through += costs several times more.
template <class Out, class Text>
void AppendAscii(const Text& text, size_t begin, size_t end, Out& out) {
  const size_t start = out.size();
  out.resize(start + (end - begin));
  for (size_t i = begin; i < end; ++i)
    out[start + (i - begin)] = static_cast<typename Out::value_type>(text[i]);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t index = 0; index < utf8.size();) {
    const size_t ascii_end = AsciiRunEnd(utf8, index);
    AppendAscii(utf8, index, ascii_end, out);
    index = ascii_end;
    if (index == utf8.size())
      break;
    const char32_t code = DecodeUtf8(utf8, index);
    if (code < 0x10000) {
      out += static_cast<char16_t>(code);
    } else {
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const size_t ascii_end = AsciiRunEnd(utf16, i);
    AppendAscii(utf16, i, ascii_end, out);
    i = ascii_end;
    if (i == utf16.size())
      break;
    const char16_t unit = utf16[i];
    char32_t code = unit;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((unit - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      code = kReplacement;
    }
    AppendUtf8(code, out);
  }
  return out;
}

}  // namespace cef_string_utf
