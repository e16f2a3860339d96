/*
 * Appends a Json::Value as JSON text to one output string. AppendJson switches on the type and
 * recurses through AppendArray and AppendObject. String values and member names both go through
 * AppendJsonString, which copies the stretches between special bytes whole and escapes those bytes
 * one by one. If it meets malformed UTF-8 while escaping, it cuts off what it wrote of that string
 * and leaves the string to jsoncpp.
 */
#include "libcef/devtools/json_writer.h"

#include <json/writer.h>

#include "libcef/devtools/json_bytes.h"

namespace cef_engine::devtools {
namespace {

void AppendUnicodeEscape(unsigned unit, std::string* out) {
  constexpr char kHex[] = "0123456789abcdef";
  const char escape[] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF],
                         kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  // The array has no terminating null, so its size must be given.
  out->append(escape, sizeof(escape));
}

// The length of the well-formed UTF-8 sequence at text[index] (a byte from 0x80 on) and its
// code point in `code`; 0 when it is not well formed.
size_t Utf8SequenceAt(std::string_view text, size_t index, unsigned* code) {
  const unsigned char lead = text[index];
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, *code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, *code = lead & 0x0F;
    // After 0xE0 a lower byte would be an overlong form; after 0xED a higher one would encode a
    // surrogate.
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, *code = lead & 0x07;
    // In the same way, 0xF0 must not encode anything below U+10000, nor 0xF4 anything above
    // U+10FFFF.
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return 0;
  }
  if (index + length > text.size())
    return 0;
  // The narrowed range holds only for the first byte after the lead; the loop step then widens it
  // to 0x80 to 0xBF. E2 82 AC builds up 0x2, 0x82 and 0x20AC.
  for (size_t i = 1; i < length; ++i, low = 0x80, high = 0xBF) {
    const unsigned char byte = text[index + i];
    if (byte < low || byte > high)
      return 0;
    *code = (*code << 6) | (byte & 0x3F);
  }
  return length;
}

// Text that is not well-formed UTF-8 is written by jsoncpp itself, as it always was.
void AppendMalformedString(std::string_view text, std::string* out) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  out->append(Json::writeString(builder, Json::Value(text.data(), text.data() + text.size())));
}

// The letter of the short escape of `c`; 0 when it has none.
char EscapeLetterOf(unsigned char c) {
  for (const auto& [letter, character] : kShortEscapes) {
    if (static_cast<unsigned char>(character) == c)
      return letter;
  }
  return 0;
}

void AppendArray(const Json::Value& value, bool emit_utf8, std::string* out) {
  out->push_back('[');
  for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
    if (i > 0)
      out->push_back(',');
    AppendJson(value[i], emit_utf8, out);
  }
  out->push_back(']');
}

void AppendObject(const Json::Value& value, bool emit_utf8, std::string* out) {
  out->push_back('{');
  bool first = true;
  for (auto member = value.begin(); member != value.end(); ++member) {
    if (!first)
      out->push_back(',');
    first = false;
    const char* end = nullptr;
    // With the end pointer the name keeps its full length even if it contains a null character.
    const char* name = member.memberName(&end);
    AppendJsonString(std::string_view(name, end - name), emit_utf8, out);
    out->push_back(':');
    AppendJson(*member, emit_utf8, out);
  }
  out->push_back('}');
}

}  // namespace

void AppendJsonString(std::string_view text, bool emit_utf8, std::string* out) {
  // Where this string begins in `out`, for cutting it off again if it proves malformed.
  const size_t start = out->size();
  out->reserve(start + text.size() + 2);
  out->push_back('"');
  size_t copied = 0;  // text before this is in `out`
  // Must flag each word that holds a byte `special` stops at: FindByte skips unflagged words, and
  // the byte would go out unescaped.
  auto any_special = [emit_utf8](uint64_t word) {
    return AnyByteIs(word, '"') | AnyByteIs(word, '\\') | AnyByteBelow(word, 0x20) |
           (emit_utf8 ? 0 : AnyHighByte(word));
  };
  auto special = [emit_utf8](unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || (c >= 0x80 && !emit_utf8);
  };
  for (size_t i = FindByte(text, 0, any_special, special); i < text.size();
       i = FindByte(text, i, any_special, special)) {
    const unsigned char c = text[i];
    out->append(text.data() + copied, i - copied);
    if (const char letter = EscapeLetterOf(c)) {
      out->push_back('\\');
      out->push_back(letter);
      ++i;
    } else if (c < 0x20) {
      AppendUnicodeEscape(c, out);
      ++i;
    } else {
      // Reached only without `emit_utf8`, since with it bytes from 0x80 on do not stop the scan.
      unsigned code = 0;
      const size_t length = Utf8SequenceAt(text, i, &code);
      if (length == 0) {
        // Drops the opening quote and all that was copied so far, as jsoncpp writes the string
        // anew with its own quotes.
        out->resize(start);
        AppendMalformedString(text, out);
        return;
      }
      if (code < 0x10000) {
        AppendUnicodeEscape(code, out);
      } else {
        AppendUnicodeEscape(0xD800 + ((code - 0x10000) >> 10), out);
        AppendUnicodeEscape(0xDC00 + ((code - 0x10000) & 0x3FF), out);
      }
      i += length;
    }
    // Continues after the escaped character, so that its bytes are not copied as well.
    copied = i;
  }
  out->append(text.data() + copied, text.size() - copied);
  out->push_back('"');
}

void AppendJson(const Json::Value& value, bool emit_utf8, std::string* out) {
  switch (value.type()) {
    case Json::nullValue:
      out->append("null");
      break;
    case Json::intValue:
      // The largest integer types keep 64-bit values whole.
      out->append(Json::valueToString(value.asLargestInt()));
      break;
    case Json::uintValue:
      out->append(Json::valueToString(value.asLargestUInt()));
      break;
    case Json::realValue:
      out->append(Json::valueToString(value.asDouble()));
      break;
    case Json::booleanValue:
      out->append(value.asBool() ? "true" : "false");
      break;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      // Gives the stored bytes by pointer, so a long string is not copied first and null
      // characters inside it survive.
      value.getString(&begin, &end);
      AppendJsonString(std::string_view(begin, end - begin), emit_utf8, out);
      break;
    }
    case Json::arrayValue:
      AppendArray(value, emit_utf8, out);
      break;
    case Json::objectValue:
      AppendObject(value, emit_utf8, out);
      break;
  }
}

}  // namespace cef_engine::devtools
