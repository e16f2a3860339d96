/*
 * Checks that a matcher built from a list of parts finds a part at any position in a text,
 * whatever its ASCII case. The first test pins chosen cases. The second compares the matcher with
 * a plain search on random strings and prints the text on which the two differ.
 */
#include "shared/vek_configuration_prefix_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/string_util.h"

namespace {

// The plain reading of the rule: some lower-cased part is inside the
// lower-cased text.
bool ContainsAnyPart(const std::string& text, const std::vector<std::string>& parts) {
  const std::string lowered = client::AsciiStrToLower(text);
  return std::any_of(parts.begin(), parts.end(), [&](const std::string& part) {
    return lowered.find(client::AsciiStrToLower(part)) != std::string::npos;
  });
}

TEST(UrlPrefixMatcherTest, FindsPartsAnywhereIgnoringCase) {
  const UrlPrefixMatcher matcher({"https://Engine.example/", "/ASSESS/", "aab", "blob:"});
  struct Case {
    const char* text;
    bool found;
  } cases[] = {
      {"https://engine.example/app", true},
      {"HTTPS://ENGINE.EXAMPLE/", true},
      {"https://cdn.example/x/Assess/y", true},
      {"blob:https://cdn.example/1", true},
      {"xaaab", true},  // the match starts inside a partial one
      {"aaa", false},
      {"https://engine.example", false},
      {"https://other.example/\xc3\x84SSESS/", false},
      {"", false},
  };
  // For "xaaab" and the part "aab", a match begun at index 1 breaks on the third "a". The search
  // must keep the overlap to find the part at index 2.
  for (const Case& c : cases)
    EXPECT_EQ(matcher.Matches(c.text), c.found) << c.text;

  EXPECT_TRUE(UrlPrefixMatcher().empty());
  EXPECT_FALSE(UrlPrefixMatcher().Matches("anything"));
  // An empty part is inside every text, even the empty one, while a matcher with no parts finds
  // nothing.
  EXPECT_TRUE(UrlPrefixMatcher({"x", ""}).Matches(""));
}

TEST(UrlPrefixMatcherTest, AgreesWithThePlainSearch) {
  // The fixed seed gives the same strings on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // Few characters and parts of at most four make chance matches common. A part of length 0 also
  // comes up.
  const std::string alphabet = "abAB/.:%\xe2";
  auto text_of = [&](size_t max) {
    std::string text(random() % (max + 1), ' ');
    for (char& c : text)
      c = alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> parts(1 + random() % 6);
    for (std::string& part : parts)
      part = text_of(4);
    const UrlPrefixMatcher matcher(parts);
    for (int i = 0; i < 30; ++i) {
      const std::string text = text_of(24);
      ASSERT_EQ(matcher.Matches(text), ContainsAnyPart(text, parts)) << text;
    }
  }
}

}  // namespace
