/*
 * Checks CefString conversions between UTF-8 and UTF-16, the handling of malformed text, and its
 * comparisons and stream output. Well-formed text must survive in both directions, while malformed
 * text turns into replacement characters instead of failing.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "include/internal/cef_string.h"

namespace {

TEST(StringTest, ConvertsBetweenUtf8AndUtf16) {
  // The rows use characters of one to four UTF-8 bytes. The long row puts wider characters between
  // and after runs of ASCII, so that a conversion working in blocks has to switch in mid-text.
  const std::pair<std::string, std::u16string> cases[] = {
      {"", u""},
      {"plain ascii", u"plain ascii"},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"long runs " + std::string(100, 'a') + "\xC3\xA9" + std::string(33, 'b') +
           "\xF0\x9F\x98\x80z",
       u"long runs " + std::u16string(100, u'a') + u"\u00E9" + std::u16string(33, u'b') +
           u"\U0001F600z"},
  };
  for (const auto& [utf8, utf16] : cases) {
    EXPECT_EQ(CefString(utf8).ToString16(), utf16) << utf8;
    EXPECT_EQ(CefString(utf16).ToString(), utf8) << utf8;
    EXPECT_EQ(CefString(utf8.c_str()), CefString(utf16.c_str()));
  }
  // Length counts UTF-16 units: this single character is a surrogate pair, so it counts as 2.
  EXPECT_EQ(CefString("\xF0\x9F\x98\x80").length(), 2u);
}

TEST(StringTest, InvalidInputBecomesReplacementCharacters) {
  // A sequence cut short gives one replacement, as "\xE2\x82" does. Bytes that can't begin a valid
  // sequence give one each: an encoded surrogate gives three, and a value above U+10FFFF gives
  // four. The first literal is split because "b" would otherwise be read as a further hex digit.
  const std::pair<std::string, std::u16string> utf8_cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"\xE2\x82", u"\uFFFD"},
      {"\xE2\x82x", u"\uFFFDx"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& [utf8, utf16] : utf8_cases)
    EXPECT_EQ(CefString(utf8).ToString16(), utf16);
  // A surrogate without its partner becomes U+FFFD, which is the three bytes EF BF BD in UTF-8.
  EXPECT_EQ(CefString(std::u16string(1, 0xD800)).ToString(), "\xEF\xBF\xBD");
  EXPECT_EQ(CefString(std::u16string{0xDC00, u'x'}).ToString(), "\xEF\xBF\xBDx");
}

TEST(StringTest, NullPointersComparisonsAndStreams) {
  // The casts pick the narrow or the wide constructor, since a bare null would not say which is
  // meant.
  EXPECT_TRUE(CefString(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(CefString(static_cast<const char16_t*>(nullptr)).empty());
  CefString text("abc");
  const std::string converted = text;
  EXPECT_EQ(converted, "abc");
  EXPECT_EQ(text, "abc");
  EXPECT_NE(text, "abd");
  EXPECT_LT(CefString("abc"), CefString("abd"));
  std::ostringstream stream;
  stream << CefString(u"\u00E9");
  EXPECT_EQ(stream.str(), "\xC3\xA9");
  text.clear();
  EXPECT_TRUE(text.empty());
}

}  // namespace
