/*
 * Checks that the JSON writer gives the same bytes as jsoncpp's compact output, both with UTF-8
 * kept and with it escaped. The values cover numeric limits, nested containers, and strings with
 * control characters, long runs and malformed UTF-8.
 */
#include "libcef/devtools/json_writer.h"

#include <json/writer.h>

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cef_engine::devtools::AppendJson;

std::string JsoncppText(const Json::Value& value, bool emit_utf8) {
  Json::StreamWriterBuilder builder;
  // An empty indentation makes jsoncpp write everything on one line without extra spaces, the form
  // the writer must match.
  builder["indentation"] = "";
  builder["emitUTF8"] = emit_utf8;
  return Json::writeString(builder, value);
}

std::vector<std::string> Strings() {
  std::string every_ascii;
  for (int c = 0; c < 0x80; ++c)
    every_ascii += static_cast<char>(c);
  // The string with a NUL is given its length, 12, because a plain literal would end at the NUL
  // and leave just "nul ".
  std::vector<std::string> strings = {
      "",
      every_ascii,
      std::string("nul \0 inside", 12),
      "window.f({\"n\":\"ping\",\"a\":[[\"s\",\"a\\\\b\"]]})",
      std::string(70000, 'a') + "\"" + std::string(70000, 'b'),
      "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF \xF4\x8F\xBF\xBF",
      // Not well formed: a lone continuation, a cut sequence, an overlong form, an encoded
      // surrogate, a lead byte past U+10FFFF.
      "a\x80z",
      "a\xE2\x82",
      "\xC0\xAF",
      "\xED\xA0\x80",
      "\xF5\x80\x80\x80",
  };
  // Each ASCII character also stands alone, so a wrong escape shows up in a short text and not
  // only in the long one above.
  for (int c = 0; c < 0x80; ++c)
    strings.push_back(std::string(1, static_cast<char>(c)));
  return strings;
}

TEST(JsonWriterTest, WritesEveryValueAsJsoncppDoes) {
  Json::Value object(Json::objectValue);
  object["b"] = true;
  object["a\"key"] = Json::Value(Json::arrayValue);
  object["nested"]["list"].append(Json::Value());
  object["nested"]["list"].append(-7);
  object["nested"]["list"].append(Json::Value(Json::objectValue));
  std::vector<Json::Value> values = {
      Json::Value(),
      false,
      0,
      std::numeric_limits<Json::LargestInt>::min(),
      std::numeric_limits<Json::LargestUInt>::max(),
      0.1,
      -1e300,
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      Json::Value(Json::arrayValue),
      object,
  };
  for (const std::string& text : Strings()) {
    // Passing both ends keeps the bytes after a NUL, which a bare character pointer would lose.
    values.push_back(Json::Value(text.data(), text.data() + text.size()));
    // Uses each string as a key as well, since keys need the same escaping as values.
    object[text] = text;
  }
  values.push_back(object);
  for (const bool emit_utf8 : {false, true}) {
    for (const Json::Value& value : values) {
      // Text already in the output must stay in front, as the writer appends and does not replace.
      std::string written = "prefix";
      AppendJson(value, emit_utf8, &written);
      EXPECT_EQ(written, "prefix" + JsoncppText(value, emit_utf8))
          << "emit_utf8 " << emit_utf8 << ": " << JsoncppText(value, emit_utf8);
    }
  }
}

}  // namespace
