#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace cef_string_utf {
// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& utf16);
}  // namespace cef_string_utf

// The framework's string: UTF-16 text, built from and turned into UTF-8 std::string.
class CefString {
 public:
  // An empty string.
  CefString() = default;
  // From UTF-8 text; a null pointer gives the empty string.
  CefString(const char* utf8) : text_(utf8 ? cef_string_utf::Utf8ToUtf16(utf8) : u"") {}
  // From UTF-8 text.
  CefString(const std::string& utf8) : text_(cef_string_utf::Utf8ToUtf16(utf8)) {}
  // From UTF-16 text; a null pointer gives the empty string.
  CefString(const char16_t* utf16) : text_(utf16 ? utf16 : u"") {}
  // From UTF-16 text.
  CefString(const std::u16string& utf16) : text_(utf16) {}
  CefString(std::u16string&& utf16) : text_(std::move(utf16)) {}

  // The text as UTF-8.
  std::string ToString() const { return cef_string_utf::Utf16ToUtf8(text_); }
  // The text as UTF-16.
  const std::u16string& ToString16() const { return text_; }
  // The NUL-terminated UTF-16 text; valid until the string changes.
  const char16_t* c_str() const { return text_.c_str(); }
  // The number of UTF-16 code units.
  size_t length() const { return text_.length(); }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  void clear() { text_.clear(); }

  // The text as UTF-8.
  operator std::string() const { return ToString(); }

  friend bool operator==(const CefString& a, const CefString& b) { return a.text_ == b.text_; }
  friend bool operator!=(const CefString& a, const CefString& b) { return a.text_ != b.text_; }
  // Orders by UTF-16 code units.
  friend bool operator<(const CefString& a, const CefString& b) { return a.text_ < b.text_; }

 private:
  std::u16string text_;
};

// Writes the text as UTF-8.
inline std::ostream& operator<<(std::ostream& out, const CefString& text) {
  return out << text.ToString();
}

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_H_
