/*
 * Turns JSON text into a Json::Value in one forward pass. ReadJson makes a Reader for the text,
 * and ReadValue picks the method to call by the first character. Objects and arrays share
 * ReadEntries, which calls back into ReadValue one level deeper. The methods share the text and
 * one cursor; the first one to return false ends the whole parse, with the value possibly half
 * filled.
 */
#include "libcef/devtools/json_reader.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "libcef/devtools/json_bytes.h"

namespace cef_engine::devtools {
namespace {

// Each level of nesting takes stack frames, so this bounds the recursion. The outermost container
// has depth 0: 1000 nested arrays parse, 1001 do not.
constexpr int kMaxDepth = 1000;
constexpr unsigned kReplacement = 0xFFFD;

// The callers pass no surrogates and nothing above 0x10FFFF. For example, 0x20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(unsigned code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A recursive-descent reader over the text; every step leaves `at_` after what it read.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool ReadDocument(Json::Value* value) {
    if (!ReadValue(value, 0))
      return false;
    // Anything but white space after the value fails the parse, as in "1 2".
    SkipSpace();
    return at_ == text_.size();
  }

 private:
  // `depth` counts the arrays and objects around the value.
  bool ReadValue(Json::Value* value, int depth) {
    SkipSpace();
    if (at_ == text_.size())
      return false;
    switch (text_[at_]) {
      case '{':
        return ReadObject(value, depth);
      case '[':
        return ReadArray(value, depth);
      case '"':
        return ReadString(value);
      case 't':
        return ReadWord("true", Json::Value(true), value);
      case 'f':
        return ReadWord("false", Json::Value(false), value);
      case 'n':
        return ReadWord("null", Json::Value(), value);
      default:
        // Any other character lands here; ReadNumber refuses what has no digit where one must be.
        return ReadNumber(value);
    }
  }

  bool ReadObject(Json::Value* value, int depth) {
    std::string name;
    return ReadEntries(value, Json::objectValue, '}', depth, [&] {
      SkipSpace();
      // The tests run in reading order, each from where the one before left the cursor. A repeated
      // name finds the same member again, so its last value wins.
      return at_ < text_.size() && text_[at_] == '"' && ReadStringText(&name) && Take(':') &&
             ReadValue(&(*value)[name], depth + 1);
    });
  }

  bool ReadArray(Json::Value* value, int depth) {
    // append() returns the new element, so the nested value is built in place.
    return ReadEntries(value, Json::arrayValue, ']', depth,
                       [&] { return ReadValue(&value->append(Json::Value()), depth + 1); });
  }

  // The entries of an object or array, each read by `read_entry`, up to `close`.
  template <class ReadEntry>
  bool ReadEntries(Json::Value* value, Json::ValueType type, char close, int depth,
                   ReadEntry read_entry) {
    if (depth >= kMaxDepth)
      return false;
    // Steps over the opening bracket, which ReadValue has only looked at.
    ++at_;
    *value = Json::Value(type);
    // An empty container is settled here, because in the loop an entry must follow each comma:
    // "[1,]" fails when ReadValue meets the bracket.
    if (Take(close))
      return true;
    do {
      if (!read_entry())
        return false;
    } while (Take(','));
    return Take(close);
  }

  // A string without escapes is made straight from the text.
  bool ReadString(Json::Value* value) {
    const size_t begin = ++at_;
    at_ = StringTextEnd(at_);
    if (at_ < text_.size() && text_[at_] == '"') {
      *value = Json::Value(text_.data() + begin, text_.data() + at_);
      ++at_;
      return true;
    }
    // An escape, or no closing quote at all. Back to the opening quote, where ReadStringText
    // expects to start; it decodes the first case and refuses the second.
    at_ = begin - 1;
    std::string decoded;
    if (!ReadStringText(&decoded))
      return false;
    *value = Json::Value(decoded.data(), decoded.data() + decoded.size());
    return true;
  }

  // The decoded text of the string at `at_` (its opening quote).
  bool ReadStringText(std::string* out) {
    out->clear();
    ++at_;
    while (true) {
      const size_t run = at_;
      at_ = StringTextEnd(at_);
      // Copies the whole run up to the quote or backslash at once.
      out->append(text_.data() + run, at_ - run);
      if (at_ == text_.size())
        return false;
      // The scan stops only at a quote or a backslash, so what is not a quote here starts an
      // escape.
      if (text_[at_++] == '"')
        return true;
      if (!ReadEscape(out))
        return false;
    }
  }

  // The first quote or backslash from `index` on.
  size_t StringTextEnd(size_t index) const {
    return FindByte(
        text_, index,
        [](uint64_t word) { return AnyByteIs(word, '"') | AnyByteIs(word, '\\'); },
        [](unsigned char c) { return c == '"' || c == '\\'; });
  }

  // The escape after a backslash.
  bool ReadEscape(std::string* out) {
    if (at_ == text_.size())
      return false;
    const char c = text_[at_++];
    if (c == 'u')
      return ReadUnicodeEscape(out);
    // JSON allows an escaped slash, which the shared table does not list.
    if (c == '/') {
      out->push_back(c);
      return true;
    }
    for (const auto& [letter, character] : kShortEscapes) {
      if (letter == c) {
        out->push_back(character);
        return true;
      }
    }
    return false;
  }

  // \uXXXX, and the low half of a surrogate pair that follows a high one.
  bool ReadUnicodeEscape(std::string* out) {
    unsigned code = 0;
    if (!ReadHex4(&code))
      return false;
    if (code >= 0xD800 && code <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
      const size_t low_start = at_;
      at_ += 2;
      unsigned low = 0;
      if (!ReadHex4(&low))
        return false;
      if (low >= 0xDC00 && low <= 0xDFFF)
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      else
        at_ = low_start;
    }
    AppendUtf8(code >= 0xD800 && code <= 0xDFFF ? kReplacement : code, out);
    return true;
  }

  bool ReadHex4(unsigned* code) {
    if (at_ + 4 > text_.size())
      return false;
    // from_chars stops without an error at the first character that is not a hex digit, so the end
    // has to be checked too: "12G4" would otherwise pass as 0x12.
    const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, *code, 16);
    if (error != std::errc() || end != text_.data() + at_ + 4)
      return false;
    at_ += 4;
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: an integer where it fits 64 bits, else a
  // double.
  bool ReadNumber(Json::Value* value) {
    const size_t begin = at_;
    Next('-');
    // A leading zero ends the integer part. In "012" the "12" stays unread and fails the parse in
    // the caller.
    if (!Next('0') && !Digits())
      return false;
    bool integer = true;
    if (Next('.')) {
      integer = false;
      if (!Digits())
        return false;
    }
    if (Next('e') || Next('E')) {
      integer = false;
      if (!Next('+'))
        Next('-');
      if (!Digits())
        return false;
    }
    const char* first = text_.data() + begin;
    const char* last = text_.data() + at_;
    // Signed is tried first, so 9223372036854775807 is a signed integer and 9223372036854775808 an
    // unsigned one. 18446744073709551616 fits neither and becomes a double, as does a negative
    // number below the signed range.
    if (integer) {
      int64_t signed_number = 0;
      if (std::from_chars(first, last, signed_number).ec == std::errc()) {
        *value = Json::Value(static_cast<Json::LargestInt>(signed_number));
        return true;
      }
      uint64_t unsigned_number = 0;
      if (std::from_chars(first, last, unsigned_number).ec == std::errc()) {
        *value = Json::Value(static_cast<Json::LargestUInt>(unsigned_number));
        return true;
      }
    }
    double number = 0;
    // from_chars leaves `number` unchanged when out of range, so 1e999 would read as 0 without
    // this. The copy gives strtod_l the terminating null that the view lacks.
    if (std::from_chars(first, last, number).ec == std::errc::result_out_of_range)
      number = OutOfRange(std::string(first, last));
    *value = Json::Value(number);
    return true;
  }

  // A number too large or too small for a double: infinity or (nearly) zero, as strtod rounds
  // it, read in the C locale whatever the process's is.
  static double OutOfRange(const std::string& number) {
    // Made once, at the first such number, and kept for the life of the process.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, c_locale);
  }

  // Takes `c` if it is the next character.
  bool Next(char c) {
    if (at_ == text_.size() || text_[at_] != c)
      return false;
    ++at_;
    return true;
  }

  // False when there is not a single digit, which is how "1." and "1e" are refused.
  bool Digits() {
    const size_t begin = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
      ++at_;
    return at_ > begin;
  }

  bool ReadWord(std::string_view word, Json::Value word_value, Json::Value* value) {
    // Near the end of the text substr() gives a shorter view, so a cut-off "tru" just compares
    // unequal. What follows the word is left to the caller: "truex" fails there.
    if (text_.substr(at_, word.size()) != word)
      return false;
    at_ += word.size();
    *value = std::move(word_value);
    return true;
  }

  // Skips white space, then takes `c` if it is next.
  bool Take(char c) {
    SkipSpace();
    return Next(c);
  }

  // Only the four characters JSON counts as white space, whatever the locale.
  void SkipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  // Only a view: the caller's text must outlive the Reader.
  const std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

bool ReadJson(std::string_view text, Json::Value* value) {
  return Reader(text).ReadDocument(value);
}

}  // namespace cef_engine::devtools
