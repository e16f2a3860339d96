/*
 * Checks ASCII lower-casing and text replacement on short strings.
 */
#include "common/string_util.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(AsciiStrToLowerTest, ChangesOnlyAsciiCapitals) {
  EXPECT_EQ(AsciiStrToLower("AbC-XYZ_09"), "abc-xyz_09");
  // Bytes above 0x7F must come back unchanged.
  EXPECT_EQ(AsciiStrToLower("\xC3\x84\xC3\x9F"), "\xC3\x84\xC3\x9F");
}

// "aaa" becomes six letters because the search resumes after each inserted "aa"; rescanning would
// never end. An empty search text changes nothing.
TEST(AsciiStrReplaceTest, ReplacesEveryOccurrenceWithoutRescanningReplacements) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},
      {"a-b-c", "-", "", "abc"},
      {"abcabc", "bc", "X", "aXaX"},
      {"abc", "", "X", "abc"},
      {"abc", "z", "X", "abc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AsciiStrReplace(c.text, c.from, c.to), c.expected) << c.text;
}

}  // namespace
}  // namespace client
