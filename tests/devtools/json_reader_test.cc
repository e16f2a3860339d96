/*
 * Compares the JSON reader with jsoncpp on valid texts and pins its behaviour where the comparison
 * is not used. Those cases are numbers beyond the range of a double, lone surrogates, malformed
 * texts and deep nesting.
 */
#include "libcef/devtools/json_reader.h"

#include <json/reader.h>

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using cef_engine::devtools::ReadJson;

// Gives the reference value. A text that jsoncpp itself refuses fails the test here, so each
// listed text must be one that both readers accept.
Json::Value JsoncppValue(const std::string& text) {
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  Json::Value value;
  std::string error;
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &error)) << text;
  return value;
}

TEST(JsonReaderTest, ReadsJsonAsJsoncppDoes) {
  // The long integers sit at the borders of the 64-bit types. 18446744073709551615 is the largest
  // unsigned value, and the number one above it fits no integer type and becomes a double.
  const std::string texts[] = {
      R"({"n":"ping","a":[["s","aaa"],["i",7],["d",2.5],["l",[["b",true]]],["n",null]]})",
      " \t\r\n[ 1 , 2 ]\n ",
      R"("quote \" backslash \\ slash \/ \b\f\n\r\t")",
      R"("\u00e9\u20AC\ud83d\ude00 and raw )" "\xC3\xA9\"",
      R"("nul \u0000 inside")",
      R"({"a\"b":{"":[]},"dup":1,"dup":2,"e":{}})",
      "[0,-0,12,-12,1.5,-1.5e10,1E2,2e-3,0.1]",
      "[9223372036854775807,-9223372036854775808,18446744073709551615,18446744073709551616]",
      "true",
      "null",
      "\"" + std::string(100000, 'a') + "\\n" + std::string(100000, 'b') + "\"",
  };
  for (const std::string& text : texts) {
    Json::Value value;
    ASSERT_TRUE(ReadJson(text, &value)) << text;
    EXPECT_EQ(value, JsoncppValue(text)) << text;
    EXPECT_EQ(value.type(), JsoncppValue(text).type()) << text;
  }
  // A double ends near 1.8e308, so 1e400 reads as infinity with its sign kept, and 1e-400 is too
  // small and reads as 0. Neither is an error.
  Json::Value numbers;
  ASSERT_TRUE(ReadJson("[1e400,-1e400,1e-400]", &numbers));
  EXPECT_TRUE(std::isinf(numbers[0].asDouble()) && numbers[0].asDouble() > 0);
  EXPECT_TRUE(std::isinf(numbers[1].asDouble()) && numbers[1].asDouble() < 0);
  EXPECT_EQ(numbers[2].asDouble(), 0.0);
}

TEST(JsonReaderTest, LoneSurrogatesReadAsReplacementCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {R"("\ud800")", "\xEF\xBF\xBD"},
      {R"("\udc00x")", "\xEF\xBF\xBDx"},
      {R"("\ud800\u0041")", "\xEF\xBF\xBD" "A"},
  };
  for (const auto& [text, expected] : cases) {
    Json::Value value;
    ASSERT_TRUE(ReadJson(text, &value)) << text;
    EXPECT_EQ(value.asString(), expected) << text;
  }
}

TEST(JsonReaderTest, RefusesWhatIsNotJson) {
  const std::string texts[] = {
      "",
      "{",
      "[1,]",
      R"({"a" 1})",
      R"({a:1})",
      R"("unterminated)",
      R"("\x")",
      R"("\u12")",
      "01",
      "1.",
      ".5",
      "-",
      "1 .5",
      "tru",
      "/* comment */ 1",
      "1 2",
      std::string(1001, '[') + std::string(1001, ']'),
  };
  for (const std::string& text : texts) {
    Json::Value value;
    EXPECT_FALSE(ReadJson(text, &value)) << text;
  }
  // Nesting of 1000 is the deepest that is read. The list above ends with 1001, which is refused.
  Json::Value deep;
  EXPECT_TRUE(ReadJson(std::string(1000, '[') + std::string(1000, ']'), &deep));
}

}  // namespace
