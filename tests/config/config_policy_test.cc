/*
 * Checks what the configuration store decides about addresses: which ones are allowed, which get
 * the authorization header, and how the loader and error addresses and the CORS whitelist are
 * made. Settings go in as JSON through parseJSONConfiguration or ApplyConfiguration, and results
 * are read from return values or from the log captured by LogOf. The store keeps settings between
 * messages, so the order of Page calls within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "config/config_test_util.h"
#include "shared/vek_cef_client.h"
#include "shared/vek_configuration.h"

namespace {

using config_test::LogOf;
using testing::HasSubstr;
using testing::Not;

constexpr char kCredential[] = "dXAqbwjxKRGri29sLXBuBuN=";

class ConfigPolicyTest : public testing::Test {
 protected:
  // Without a client the prefix setters have no effect, so it is attached before a test sends its
  // first message.
  ConfigPolicyTest() { config_.AttachClient(&client_); }

  std::string Page(const std::string& text) {
    return LogOf([&] { config_.parseJSONConfiguration(text, false); });
  }

  VekCefClient client_;
  VekConfiguration config_;
};

TEST_F(ConfigPolicyTest, AllowedPrefixesMatchAnywhereIgnoringCase) {
  EXPECT_TRUE(config_.isUrlValid("https://anything.example/"));
  Page(R"({"ValidURLPrefix": ["https://Engine.example/", "/ASSESS/"]})");
  struct Case {
    const char* url;
    bool valid;
  } cases[] = {
      {"https://engine.example/app/index.html", true},
      {"HTTPS://ENGINE.EXAMPLE/x", true},
      {"https://cdn.other.example/items/assess/42.png", true},
      {"https://cdn.other.example/?next=/Assess/", true},
      {"blob:https://cdn.other.example/0f1e", true},
      {"https://evil.example/?u=https://engine.example/", true},
      {"https://other.example/", false},
      {"https://updates.example/vek/update.zip", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config_.isUrlValid(c.url), c.valid) << c.url;

  // "ValidURLPrefix" sorts before "updateUrl": the address joins the list only
  // when it was set before.
  Page(R"({"updateUrl": "https://updates.example/", "ValidURLPrefix": ["https://engine.example/"]})");
  EXPECT_FALSE(config_.isUrlValid("https://updates.example/vek/update.zip"));
  // The update address is kept from the message before, so a new list without it still allows that
  // address.
  Page(R"({"ValidURLPrefix": ["https://engine.example/"]})");
  EXPECT_TRUE(config_.isUrlValid("https://updates.example/vek/update.zip"));
  Page(R"({"ValidURLPrefix": ["https://engine.example/", ""]})");
  EXPECT_TRUE(config_.isUrlValid("https://other.example/"));
  config_.SetValidURLPrefix({});
  EXPECT_TRUE(config_.isUrlValid("https://other.example/"));
}

TEST_F(ConfigPolicyTest, HeaderGoesOnlyWithACredentialAndAMatchingPrefix) {
  Page(R"({"AuthorizedHeaderPrefix": ["https://Engine.example/api/"]})");
  // The address matches the list, but no credential has been loaded yet.
  EXPECT_FALSE(config_.shouldAddAuthorizationHeader("https://engine.example/api/x"));

  const std::string path = testing::TempDir() + "/headerCredential";
  // The temporary stream is closed at the end of this statement, so the file is complete when it
  // is loaded.
  std::ofstream(path) << kCredential << "\n";
  config_.LoadHeaderCredential(path);
  struct Case {
    const char* url;
    bool header;
  } cases[] = {
      {"https://engine.example/api/items", true},
      {"https://ENGINE.example/API/", true},
      {"https://cdn.example/?from=https://engine.example/api/", true},
      {"https://engine.example/app/", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(config_.shouldAddAuthorizationHeader(c.url), c.header) << c.url;

  // A missing header list means no header at all, whereas a missing list of valid prefixes allows
  // every address.
  VekConfiguration without_list;
  without_list.AttachClient(&client_);
  without_list.LoadHeaderCredential(path);
  EXPECT_FALSE(without_list.shouldAddAuthorizationHeader("https://engine.example/api/"));
}

TEST_F(ConfigPolicyTest, SettersDoNothingBeforeAClientIsAttached) {
  VekConfiguration unattached;
  const std::string log = LogOf([&] {
    unattached.parseJSONConfiguration(
        R"({"ValidURLPrefix": ["https://engine.example/"],
            "AuthorizedHeaderPrefix": ["https://engine.example/"]})",
        false);
  });
  // other.example is outside the list in the message, so its being allowed shows that the list was
  // not stored.
  EXPECT_TRUE(unattached.isUrlValid("https://other.example/"));
  EXPECT_THAT(log, Not(HasSubstr("Setting CORS whitelist")));
  EXPECT_THAT(log, Not(HasSubstr("Setting Header Prefixes")));
}

TEST_F(ConfigPolicyTest, LoaderUrlAddsTheIdsAndTheDeviceWithoutLoggingTheSecret) {
  // The ids are joined with commas, after "?q=/" for the first host and in the path for the
  // second. Device and secret are added only as a pair, with a slash put in where the address
  // lacks one: "/l" becomes "/l/dev/S3cr3t", and a device alone adds nothing.
  struct Case {
    const char* settings;
    const char* url;
  } cases[] = {
      {R"({"toolkitUrl": "https://cdn-app.example/loader/", "ouIds": ["A", "B"]})",
       "https://cdn-app.example/loader/?q=/A,B"},
      {R"({"toolkitUrl": "https://engine.example/loader/", "ouIds": ["A", "B"]})",
       "https://engine.example/loader/A,B"},
      {R"({"toolkitUrl": "https://engine.example/l", "deviceId": "dev", "secret": "S3cr3t"})",
       "https://engine.example/l/dev/S3cr3t"},
      {R"({"toolkitUrl": "https://engine.example/l", "deviceId": "", "secret": "S3cr3t"})",
       "https://engine.example/l"},
      {R"({"toolkitUrl": "https://engine.example/l", "deviceId": "dev"})",
       "https://engine.example/l"},
  };
  for (const Case& c : cases) {
    // A new store for each case keeps ids, device and secret from carrying over.
    VekConfiguration config;
    config.ApplyConfiguration(c.settings);
    std::string url;
    const std::string log = LogOf([&] { url = config.GetLoaderURL(); });
    EXPECT_EQ(url, c.url) << c.settings;
    EXPECT_THAT(log, HasSubstr("Loader: ")) << c.settings;
    EXPECT_THAT(log, Not(HasSubstr("S3cr3t"))) << c.settings;
  }
}

TEST_F(ConfigPolicyTest, ErrorUrlIsTheBaseWithTheCode) {
  EXPECT_EQ(config_.GetErrorURL("client_bad_url"), "#network-error/client_bad_url");
  Page(R"({"baseUrl": "https://engine.example/app/"})");
  EXPECT_EQ(config_.GetErrorURL("upgrade_download_failed"),
            "https://engine.example/app/#network-error/upgrade_download_failed");
}

TEST_F(ConfigPolicyTest, WhitelistIsRebuiltFromTheBaseOriginAndTheOtherEntries) {
  const std::string no_base = Page(R"({"ValidURLPrefix": ["https://cdn.example/a"]})");
  EXPECT_THAT(no_base, HasSubstr("Setting CORS whitelist"));
  EXPECT_THAT(no_base, Not(HasSubstr("Adding whitelist entry")));

  Page(R"({"baseUrl": "https://base.example:8443/app/"})");
  // The first entry shares the base's origin and is skipped. The second is logged as written, with
  // its 21 characters, then added with its host in lower case. "no url" is tried but not added,
  // and "blob:" is tried though the list does not name it.
  const std::string log = Page(
      R"({"ValidURLPrefix": ["https://base.example:8443/x", "https://CDN.example/a", "no url"]})");
  EXPECT_THAT(log, Not(HasSubstr("Adding whitelist entry for: https://base.example:8443/x")));
  EXPECT_THAT(log, HasSubstr("Adding whitelist entry for: https://CDN.example/a size: 21"));
  // The last field is the outcome, and either value is accepted.
  EXPECT_THAT(log, testing::ContainsRegex("Added whitelist entry for:https//cdn\\.example to : "
                                          "https://base\\.example:8443 : [01]\n"));
  EXPECT_THAT(log, HasSubstr("Adding whitelist entry for: no url size: 6"));
  EXPECT_THAT(log, Not(HasSubstr("Added whitelist entry for:no url")));
  EXPECT_THAT(log, HasSubstr("Adding whitelist entry for: blob: size: 5"));
}

}  // namespace
