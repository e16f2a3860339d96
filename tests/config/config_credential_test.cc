/*
 * Covers the credential for the Authorization header: how its file is read and checked, that it
 * stays out of the log and the configuration text, and where start-up looks for it. The first two
 * tests call VekConfiguration directly; the last runs a probe program in a temporary bundle, where
 * the resource folder decides the path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "common/temp_bundle.h"
#include "config/config_test_util.h"
#include "shared/vek_configuration.h"

namespace {

namespace fs = std::filesystem;
using config_test::CountOf;
using config_test::LogOf;
using testing::HasSubstr;
using testing::Not;

constexpr char kCredential[] = "dXAqbwjxKRGri29sLXBuBuN=";

TEST(ConfigCredentialTest, FileHoldsOneBase64TextOrNoCredentialIsKept) {
  const std::string path = testing::TempDir() + "/headerCredential";
  const std::string missing =
      "No header credential file " + path + ": no Authorization header is added";
  const std::string refused = "The header credential file " + path +
                              " does not hold Base64 text: no Authorization header is added";
  // `content` without a value means that no file is written, which differs from a file holding
  // just a newline: the first is reported as missing, the second as refused.
  struct Case {
    const char* name;
    std::optional<std::string> content;
    std::string credential;
    std::string warning;
  } cases[] = {
      {"line", std::string(kCredential) + "\n", kCredential, ""},
      {"blanks around", std::string(" \t") + kCredential + " \r\n", kCredential, ""},
      {"missing", std::nullopt, "", missing},
      {"empty", "\n", "", refused},
      {"two lines", "dXNlcjpw\r\nX-Other: 1", "", refused},
      {"with scheme", "Basic dXNlcjpw", "", refused},
      {"padding inside", "dXNl=cjpw", "", refused},
  };
  for (const Case& c : cases) {
    // The rows share one path, so the file of the previous row must go, or "missing" would find
    // it.
    fs::remove(path);
    if (c.content)
      std::ofstream(path, std::ios::binary) << *c.content;
    VekConfiguration config;
    const std::string log = LogOf([&] { config.LoadHeaderCredential(path); });
    EXPECT_EQ(config.GetHeaderCredential(), c.credential) << c.name;
    // An accepted file is silent: the log must be empty, not merely free of warnings.
    if (c.warning.empty()) {
      EXPECT_EQ(log, "") << c.name;
    } else {
      EXPECT_THAT(log, HasSubstr("WARNING")) << c.name;
      EXPECT_THAT(log, HasSubstr(c.warning)) << c.name;
      EXPECT_EQ(CountOf(log, "no Authorization header is added"), 1u) << c.name;
    }
    // Even refused content must not be quoted in the log, so its first 8 characters are searched
    // for. The size check skips the lone newline, which would match the end of any log line.
    if (c.content && c.content->size() > 2) {
      EXPECT_THAT(log, Not(HasSubstr(c.content->substr(0, 8)))) << c.name;
    }
  }
}

TEST(ConfigCredentialTest, CredentialIsMaskedAndNeverPartOfTheConfiguration) {
  const std::string path = testing::TempDir() + "/headerCredential";
  std::ofstream(path) << kCredential;
  VekConfiguration config;
  config.LoadHeaderCredential(path);
  // The start URL carries the credential as well, so logging that URL unmasked would fail the
  // test.
  const std::string log = LogOf([&] {
    config.ApplyConfiguration(R"({"toolkitUrl": "https://engine.example/"})");
    config.parseJSONConfiguration(
        std::string(R"({"startupUrl": "https://engine.example/?c=)") + kCredential + "\"}", false);
  });
  EXPECT_THAT(log, Not(HasSubstr(kCredential)));
  // Just the credential is replaced, by eight asterisks; the text around it stays.
  EXPECT_THAT(config.Masked(std::string("Basic ") + kCredential), "Basic ********");
  EXPECT_THAT(config.GetConfigText(), Not(HasSubstr(kCredential)));
}

TEST(ConfigCredentialTest, StartUpReadsTheFileFromTheBundleResources) {
  TempBundle bundle(VEK_CONFIG_PROBE);
  // The configuration goes beside the bundle, whereas the credential file belongs in its resource
  // folder.
  std::ofstream(bundle.folder() + "/VekConfiguration.json") << "{}";
  std::string log;
  EXPECT_EQ(bundle.Run({"credential", ""}, &log), 0) << log;
  EXPECT_THAT(log, HasSubstr("No header credential file " + bundle.resources_path() +
                             "/headerCredential: no Authorization header is added"));

  // The second run uses the same bundle with the file now in place, and the warning has to
  // disappear.
  std::ofstream(bundle.resources_path() + "/headerCredential") << kCredential << "\n";
  EXPECT_EQ(bundle.Run({"credential", kCredential}, &log), 0) << log;
  EXPECT_THAT(log, Not(HasSubstr("header credential")));
  EXPECT_THAT(log, Not(HasSubstr(kCredential)));
}

}  // namespace
