/*
 * Exercises the configuration store through its two inputs: the configuration file, which is
 * filtered by a whitelist and throws on bad JSON, and the page's settings, which skip that
 * whitelist and only log a failure. Values land as case-sensitive settings or as permissions that
 * ignore case, and change callbacks report real changes. Much of the behaviour is visible only in
 * the log, so the tests capture stderr around a call and search the text. The last test covers the
 * masking that keeps secrets out of that log.
 */
#include "shared/vek_configuration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace {

using testing::HasSubstr;
using testing::Not;

// What the store logs while |action| runs.
template <typename Action>
std::string LogOf(Action action) {
  // Only one stderr capture can be active at a time, so calls must not be nested. An action that
  // throws would leave the capture running, so exceptions have to be caught inside it.
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

class VekConfigurationTest : public testing::Test {
 protected:
  // Applies |text| as the configuration file; returns the log.
  std::string Load(const std::string& text) {
    return LogOf([&] { config_.ApplyConfiguration(text); });
  }

  // Applies |text| as the page's settings; returns the log.
  std::string Page(const std::string& text) {
    return LogOf([&] { config_.parseJSONConfiguration(text, false); });
  }

  // Records the key and value of every callback that runs for |keys|.
  void Record(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      // The callback gets the key as it was spelled in the change, which may differ in case from
      // the key registered here.
      config_.AddChangeCallback(key, [this](const std::string& k, const std::string& v) {
        calls_.emplace_back(k, v);
      });
    }
  }

  VekConfiguration config_;
  std::vector<std::pair<std::string, std::string>> calls_;
};

TEST_F(VekConfigurationTest, EmptyObjectKeepsTheDefaults) {
  Load("{}");
  struct Case {
    const char* key;
    bool value;
  } defaults[] = {
      {"AllowAltTab", false},          {"AllowMouseRightClick", false},
      {"ClearClipboardOnBegin", true}, {"ClearClipboardOnExit", true},
      {"HideTaskBar", true},           {"SingleWindow", true},
      {"CacheBrowserToMemory", true},  {"AllowFunctionKeys", false},
      {"AllowAltKeys", false},         {"AllowMenuKeys", false},
      {"AllowPrintScreen", false},     {"AllowDiskFileLogging", false},
      {"AllowSystemEventLogging", false}, {"ShowWindowMaximized", true},
      {"autoUpdate", false},           {"neverSet", false},
  };
  // The last entry is a key the store has never seen; it reads as false.
  for (const Case& c : defaults)
    EXPECT_EQ(config_.getPermission(c.key), c.value) << c.key;
  EXPECT_EQ(config_.GetConfig("toolkitUrl"), "");
  EXPECT_EQ(config_.GetOuIds(), "");
  // The text that was applied is kept verbatim, and an empty object counts as applied.
  EXPECT_EQ(config_.GetConfigText(), "{}");
}

TEST_F(VekConfigurationTest, FileKeepsOnlyWhitelistedKeysAndTheListedConfigMembers) {
  const std::string log = Load(R"({
    // comments are allowed
    "toolkitUrl": "https://engine.example/loader",
    "extra": "x",
    "client": "ignored without a line",
    "ValidURLPrefix": ["https://"],
    /* nested members keep their bare names */
    "config": {"baseUrl": "https://base.example/", "baseurl": "lower",
               "districtName": ["array"], "autoUpdate": "TRUE"}
  })");
  EXPECT_EQ(config_.GetConfig("toolkitUrl"), "https://engine.example/loader");
  EXPECT_EQ(config_.GetConfig("baseUrl"), "https://base.example/");
  // Key matching is exact here: "baseurl" is not accepted in place of "baseUrl".
  EXPECT_EQ(config_.GetConfig("baseurl"), "");
  EXPECT_EQ(config_.GetConfig("districtName"), "");
  EXPECT_EQ(config_.GetConfig("extra"), "");
  // The nested "TRUE" is reached by its bare name, and the query may use another letter case.
  EXPECT_TRUE(config_.getPermission("autoupdate"));
  EXPECT_THAT(log, HasSubstr("Skipped non-whitelist key: extra"));
  EXPECT_THAT(log, HasSubstr("Skipped non-whitelist key: ValidURLPrefix"));
  // This key is dropped silently, unlike the other refused ones.
  EXPECT_THAT(log, Not(HasSubstr("key: client")));
  EXPECT_THAT(log, HasSubstr("Setting nested config object variable: config.baseUrl"));
  // The two digits tell which test failed: 1/0 is a string under an unlisted key, 0/1 a listed key
  // whose value is not a string.
  EXPECT_THAT(log, HasSubstr("Unable to set config variable [baseurl] String/Whitelist: 1/0"));
  EXPECT_THAT(log, HasSubstr("Unable to set config variable [districtName] String/Whitelist: 0/1"));
  EXPECT_THAT(log, HasSubstr("Read VEK configuration, pid="));
}

TEST_F(VekConfigurationTest, OuIdsArrayBecomesTheListAndAStringBecomesASetting) {
  Load(R"({"ouIds": ["12", 34, null]})");
  // The null element adds empty text after its comma, hence the trailing comma.
  EXPECT_EQ(config_.GetOuIds(), "12,34,");
  EXPECT_EQ(config_.GetConfig("ouIds"), "");

  VekConfiguration other;
  other.ApplyConfiguration(R"({"ouIds": "12,34"})");
  // A plain string is not split into the list; it is stored only as an ordinary setting.
  EXPECT_EQ(other.GetOuIds(), "");
  EXPECT_EQ(other.GetConfig("ouIds"), "12,34");
}

// Integers keep all their digits up to 18446744073709551615, the largest unsigned 64-bit value.
// One more no longer fits and becomes a floating-point number, which is printed with six
// significant digits: 1.84467e+19.
TEST_F(VekConfigurationTest, ScalarsBecomeTheirTexts) {
  struct Case {
    const char* json;
    const char* text;
  } cases[] = {
      {"42", "42"},
      {"-5", "-5"},
      {"2.5", "2.5"},
      {"12345678901", "12345678901"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "1.84467e+19"},
      {"9223372036854775807", "9223372036854775807"},
      {"1234567.0", "1.23457e+06"},
      {"0.00001", "1e-05"},
      {"null", ""},
      {"\"\"", ""},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps an earlier value from showing through where the expected
    // text is empty.
    VekConfiguration config;
    config.ApplyConfiguration(std::string(R"({"updateDate": )") + c.json + "}");
    EXPECT_EQ(config.GetConfig("updateDate"), c.text) << c.json;
  }
}

TEST_F(VekConfigurationTest, ListsAndObjectsHaveNoText) {
  const std::string log = LogOf([] {
    EXPECT_EQ(VekConfiguration::getValueAsString(Json::Value(Json::arrayValue)), "");
    EXPECT_EQ(VekConfiguration::getValueAsString(Json::Value(Json::objectValue)), "");
  });
  // The numbers are JsonCpp's value types, 6 for an array and 7 for an object.
  EXPECT_THAT(log, HasSubstr("Type is not a valid string: 6"));
  EXPECT_THAT(log, HasSubstr("Type is not a valid string: 7"));
  // A value that is not a list gives an empty vector, not a vector of one.
  EXPECT_TRUE(VekConfiguration::getValueAsVector(Json::Value("x")).empty());
}

TEST_F(VekConfigurationTest, MembersApplyInAscendingByteOrder) {
  Record({"deviceId", "updateDate", "Zeta", "alpha", "baseUrl"});
  Load(R"({"updateDate": "top", "deviceId": "top",
           "config": {"updateDate": "nested", "deviceId": "nested", "baseUrl": "b"}})");
  // "config" sorts before "deviceId" and "updateDate": the top-level values win.
  EXPECT_EQ(config_.GetConfig("deviceId"), "top");
  EXPECT_EQ(config_.GetConfig("updateDate"), "top");

  // Drops the callbacks from the load, so only the page's order is compared.
  calls_.clear();
  Page(R"({"alpha": "1", "Zeta": "1", "config": {"baseUrl": "c"}})");
  std::vector<std::string> order;
  for (const auto& call : calls_)
    order.push_back(call.first);
  // Upper-case letters sort before lower-case ones, so "Zeta" leads. "baseUrl" comes last because
  // it is applied with "config", which sorts after "alpha".
  EXPECT_THAT(order, testing::ElementsAre("Zeta", "alpha", "baseUrl"));
}

TEST_F(VekConfigurationTest, PermissionsIgnoreCaseAndSettingsDoNot) {
  Page(R"({"AllowPrintScreen": "TRUE", "startupUrl": "https://start.example/"})");
  EXPECT_TRUE(config_.getPermission("allowprintscreen"));
  EXPECT_TRUE(config_.getPermission("ALLOWPRINTSCREEN"));
  EXPECT_EQ(config_.GetConfig("startupUrl"), "https://start.example/");
  EXPECT_EQ(config_.GetConfig("startupurl"), "");

  Page(R"({"AllowPrintScreen": "yes"})");
  // "yes" is not a truth value, so the permission keeps the earlier TRUE while the text is stored
  // as a setting.
  EXPECT_TRUE(config_.getPermission("AllowPrintScreen"));
  EXPECT_EQ(config_.GetConfig("AllowPrintScreen"), "yes");
}

TEST_F(VekConfigurationTest, ChangeCallbacksRunOnlyOnARealChange) {
  // "StartUrl" is registered in a spelling that no save below uses, which shows that callbacks are
  // matched without regard to case.
  Record({"StartUrl", "NewFlag", "AllowAltTab"});
  config_.SaveConfigurationSetting("startUrl", "a");
  config_.SaveConfigurationSetting("startUrl", "a");
  // Settings are case-sensitive, so this creates a second setting beside "startUrl", yet it
  // reaches the same callback.
  config_.SaveConfigurationSetting("STARTURL", "b");
  // Never set, so false is no change; a new true is.
  config_.SaveConfigurationSetting("newflag", "false");
  config_.SaveConfigurationSetting("AllowAltTab", "True");
  // This is the same permission with the same value, so no second call follows.
  config_.SaveConfigurationSetting("allowalttab", "true");
  config_.SaveConfigurationSetting("Unwatched", "x");
  EXPECT_THAT(calls_, testing::ElementsAre(std::pair<std::string, std::string>("startUrl", "a"),
                                           std::pair<std::string, std::string>("STARTURL", "b"),
                                           std::pair<std::string, std::string>("AllowAltTab", "True")));
  // Writing the default to an unknown key is no change, and both setters report that by returning
  // false.
  EXPECT_FALSE(config_.SetStringConfig("absent", ""));
  EXPECT_FALSE(config_.setSecurity("alsoAbsent", false));
}

TEST_F(VekConfigurationTest, PageTextThatIsNotJsonChangesNothing) {
  const std::string log = Page("{");
  EXPECT_THAT(log, HasSubstr("Couldn't read config: [{]"));
  EXPECT_THAT(log, Not(HasSubstr("Parsing:")));
  // Rejected text is not kept: the result is empty, whereas an applied empty object would read
  // "{}".
  EXPECT_EQ(config_.GetConfigText(), "");
}

// The log carries the length in place of the text, so a broken file cannot spill its secret. The
// third sample shows that a trailing comma is refused, although comments are accepted.
TEST_F(VekConfigurationTest, FileTextThatIsNotJsonIsRefusedWithItsLength) {
  const std::string texts[] = {"", "{", "{\"a\": 1,}", "\x01\xff\xfe",
                               "{\"secret\": \"Leak3d\", }"};
  for (const std::string& text : texts) {
    VekConfiguration config;
    std::string error;
    const std::string log = LogOf([&] {
      // Caught within the action so that LogOf can still end its capture.
      try {
        config.ApplyConfiguration(text);
      } catch (const std::runtime_error& e) {
        error = e.what();
      }
    });
    EXPECT_EQ(error, "Could not read JSON configuration") << text;
    EXPECT_THAT(log, HasSubstr("VekConfiguration.json : " + std::to_string(text.size())));
    EXPECT_THAT(log, Not(HasSubstr("Leak3d")));
  }
}

// The same 100000 open brackets make the file path throw, while the page path logs the failure and
// returns.
TEST_F(VekConfigurationTest, DeeplyNestedTextIsRefusedWithoutACrash) {
  const std::string deep(100000, '[');
  EXPECT_THROW(config_.ApplyConfiguration(deep), std::runtime_error);
  EXPECT_THAT(Page(deep), HasSubstr("Couldn't read config: ["));
}

TEST_F(VekConfigurationTest, ArrayAndScalarRootsLoadWithoutEffect) {
  const std::string log = Load(R"(["a", "b"])");
  // Array elements are treated as members named by their index, and no index is on the whitelist.
  // Scalar roots have no members to apply.
  EXPECT_THAT(log, HasSubstr("Skipped non-whitelist key: 0"));
  EXPECT_THAT(log, HasSubstr("Skipped non-whitelist key: 1"));
  EXPECT_NO_THROW(Load("17"));
  EXPECT_NO_THROW(Load("\"text\""));
}

TEST_F(VekConfigurationTest, PageSettingsSkipTheWhitelistButNotTheIgnoredKeys) {
  const std::string log = Page(R"({"startupUrl": "s", "client": "c", "ValidURLPrefix": ["a", "b"],
                                   "config": {"startupUrl": "nested", "other": "o"}})");
  EXPECT_THAT(log, HasSubstr("Parsing: 1 config: ["));
  EXPECT_THAT(log, HasSubstr("Setting URL Prefix, length: 2"));
  EXPECT_EQ(config_.GetConfig("startupUrl"), "s");
  // "client" is ignored for the page as well, although the whitelist does not apply there.
  EXPECT_EQ(config_.GetConfig("client"), "");
  // Members inside "config" are still held to their own list, even when they come from the page.
  EXPECT_EQ(config_.GetConfig("other"), "");
}

TEST_F(VekConfigurationTest, SecretNeverReachesTheLog) {
  const std::string log = Load(R"({"secret": "Dev1ceS3cret", "deviceId": "d",
                                   "config": {"secret": "Dev1ceS3cret"}})");
  EXPECT_THAT(log, Not(HasSubstr("Dev1ceS3cret")));
  EXPECT_THAT(log, HasSubstr(R"(Applying configuration: {"secret": "********")"));
  EXPECT_THAT(log, HasSubstr("Setting config secret to ********"));
  // Only the log is masked; the store returns the real value.
  EXPECT_EQ(config_.GetConfig("secret"), "Dev1ceS3cret");

  // This text is cut off after the key, so no secret can be read from it. The value inside the URL
  // is masked because the store already knows it from the load.
  const std::string page_log = Page(R"({"startupUrl": "https://x/?k=Dev1ceS3cret", "secret": )");
  EXPECT_THAT(page_log, Not(HasSubstr("Dev1ceS3cret")));
}

// Two sources decide what is hidden: the secret passed in, and the value of any "secret" member in
// the text. A value found that way is masked elsewhere too, so "deep" also disappears under "c".
// Escaped characters do not end the value early, an unterminated value is masked to the end of the
// text, and a number is replaced without quotes. An empty secret stays as it is.
TEST(MaskSecretTest, MasksTheCurrentSecretAndEverySecretMember) {
  struct Case {
    const char* text;
    // Empty when no secret is known yet; masking then relies on the members in the text alone.
    const char* secret;
    const char* masked;
  } cases[] = {
      {"https://e/loader/dev/abc123?x=abc123", "abc123", "https://e/loader/dev/********?x=********"},
      {R"({"a": {"b": [{"secret": "deep"}]}, "c": "deep"})", "",
       R"({"a": {"b": [{"secret": "********"}]}, "c": "********"})"},
      {R"({"secret":"a\/b\u0063"})", "", R"({"secret":"********"})"},
      {R"({"secret" : "unterminated)", "", R"({"secret" : "********)"},
      {R"({"secret": 12345, "n": 1})", "", R"({"secret": ********, "n": 1})"},
      {R"({"secret": "", "other": "x"})", "", R"({"secret": "", "other": "x"})"},
      {"nothing to hide", "", "nothing to hide"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(maskSecret(c.text, c.secret), c.masked) << c.text;
}

}  // namespace
