// The page's "UpdateConfig" rewrite, run by the probe from a temporary bundle
// so that the file beside the bundle is the one rewritten.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "common/temp_bundle.h"
#include "config/config_test_util.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// The member order and the object on one line are not what StyledWriter produces, so a comparison
// byte for byte tells an untouched file from one that was parsed and written back.
constexpr char kOldFile[] = R"({
  // installed by the assistant
  "toolkitUrl": "https://old.example/loader",
  "deviceId": "old-device",
  "secret": "0ldS3cret",
  "createDate": "2023-01-09",
  "config": {"baseUrl": "https://old.example/"}
})";

// Text that does not parse gives a null value, on which isObject is false and a member lookup
// gives null again, so a broken file fails the checks instead of throwing.
Json::Value ParseOrNull(const std::string& text) {
  Json::Value value;
  return Json::Reader().parse(text, value) ? value : Json::Value();
}

class ConfigRewriteTest : public testing::Test {
 protected:
  std::string ConfigPath() const { return bundle_.folder() + "/VekConfiguration.json"; }

  // An earlier file may be read-only, so it is removed first, which needs write access to the
  // folder only.
  void WriteConfig(const std::string& text, fs::perms perms) {
    fs::remove(ConfigPath());
    std::ofstream(ConfigPath(), std::ios::binary) << text;
    fs::permissions(ConfigPath(), perms);
  }

  // The hidden files beside the configuration.
  std::vector<std::string> HiddenFiles() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(bundle_.folder())) {
      if (entry.path().filename().string().starts_with("."))
        names.push_back(entry.path().filename());
    }
    return names;
  }

  std::string ReadConfig() const {
    std::ostringstream text;
    text << std::ifstream(ConfigPath(), std::ios::binary).rdbuf();
    return text.str();
  }

  // Applies and rewrites each message in a new probe; returns the log.
  std::string Update(const std::vector<std::string>& messages) {
    // Each probe first loads the file beside the bundle, so settings reach the next run only
    // through that file. A status other than 0 is reported with the log, and the test goes on.
    std::vector<std::string> arguments = {"update"};
    arguments.insert(arguments.end(), messages.begin(), messages.end());
    std::string log;
    EXPECT_EQ(bundle_.Run(arguments, &log), 0) << log;
    return log;
  }

  TempBundle bundle_{VEK_CONFIG_PROBE};
};

TEST_F(ConfigRewriteTest, WritesTheAddressAndTheWhitelistedMembersOnly) {
  WriteConfig(kOldFile, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Dropped here are "client" and "unlisted", "extra" inside "config", and "schoolId" because its
  // value is an array. "deviceId" and "createDate" stand only in the old file and are lost too:
  // the message replaces the file and is not merged into it. The number 34 stays a number beside
  // the string "12".
  const std::string log = Update({R"({
    "toolkitUrl": "https://engine.example/loader", "ouIds": ["12", 34],
    "client": "ignored", "unlisted": "dropped", "secret": "N3wS3cret",
    "config": {"baseUrl": "https://engine.example/", "httpsProxy": "http://proxy:3128",
               "autoUpdate": true, "districtName": "North", "extra": "x",
               "schoolId": ["not a scalar"]}})"});

  Json::Value expected(Json::objectValue);
  expected["toolkitUrl"] = "https://engine.example/loader";
  expected["ouIds"].append("12");
  expected["ouIds"].append(34);
  expected["secret"] = "N3wS3cret";
  expected["config"]["baseUrl"] = "https://engine.example/";
  expected["config"]["httpsProxy"] = "http://proxy:3128";
  expected["config"]["autoUpdate"] = true;
  expected["config"]["districtName"] = "North";
  // StyledWriter ends its text with a line break already, so the file ends in two.
  EXPECT_EQ(ReadConfig(), Json::StyledWriter().write(expected) + "\n");

  EXPECT_THAT(log, HasSubstr("Updating config [" + ConfigPath() + "]: "));
  EXPECT_EQ(config_test::CountOf(log, "Checking key:config."), 6u);
  EXPECT_THAT(log, Not(HasSubstr("N3wS3cret")));
  EXPECT_THAT(log, Not(HasSubstr("0ldS3cret")));
  EXPECT_EQ(fs::status(ConfigPath()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ConfigRewriteTest, AddressComesFromTheStoreWhenTheMessageHasNone) {
  // The message names no address. In the first case the probe has loaded one from the old file; in
  // the second there is nothing to load, and the new file gets mode 0600. The old secret, by
  // contrast, is not carried over.
  struct Case {
    const char* name;
    std::optional<std::string> old_file;
    const char* toolkit_url;
    fs::perms perms;
  } cases[] = {
      {"old file", kOldFile, "https://old.example/loader",
       fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
      {"no file", std::nullopt, "", fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const Case& c : cases) {
    fs::remove(ConfigPath());
    if (c.old_file)
      WriteConfig(*c.old_file, c.perms);
    Update({R"({"deviceId": "d", "config": {"baseUrl": "https://b/"}})"});
    const Json::Value written = ParseOrNull(ReadConfig());
    EXPECT_EQ(written["toolkitUrl"], c.toolkit_url) << c.name;
    EXPECT_EQ(written["deviceId"], "d") << c.name;
    EXPECT_FALSE(written.isMember("secret")) << c.name;
    EXPECT_EQ(fs::status(ConfigPath()).permissions(), c.perms) << c.name;
  }
}

TEST_F(ConfigRewriteTest, MessagesWithoutAConfigObjectLeaveTheFileAlone) {
  // Valid JSON is not enough: "config" has to be an object, so a string there and a top-level
  // array are turned down as well. The message is logged with the secret replaced by eight
  // asterisks.
  struct Case {
    const char* message;
    const char* line;
  } cases[] = {
      {"{", "Could not parse JSON for `UpdateConfig` message: {"},
      {R"({"toolkitUrl": "t", "secret": "0ldS3cret"})",
       R"(Received updateConfig message without `config`: {"toolkitUrl": "t", "secret": "********"})"},
      {R"({"config": "text"})", "Received updateConfig message without `config`: "},
      {"[1]", "Received updateConfig message without `config`: [1]"},
  };
  for (const Case& c : cases) {
    WriteConfig(kOldFile, fs::perms::owner_read | fs::perms::owner_write);
    const std::string log = Update({c.message});
    EXPECT_EQ(ReadConfig(), kOldFile) << c.message;
    EXPECT_THAT(log, HasSubstr(c.line)) << c.message;
  }
}

// Permission bits bind the probe: as root it opens files as "nobody".
class UnprivilegedProbe {
 public:
  // The probe reads the variable from the environment it inherits, so this object must exist
  // before the probe starts. The test's own file access is unchanged.
  UnprivilegedProbe() { setenv("VEK_PROBE_UNPRIVILEGED", "1", 1); }
  ~UnprivilegedProbe() { unsetenv("VEK_PROBE_UNPRIVILEGED"); }
};

TEST_F(ConfigRewriteTest, FolderWithoutWriteAccessLeavesTheFileByteForByte) {
  const std::string message = R"({"config": {"baseUrl": "https://new.example/"}})";
  // The folder is read-only in both cases, but the reason differs: with mode 0666 the new file
  // cannot be created, while with 0444 the file's own mode is reported.
  struct Case {
    const char* name;
    fs::perms file_perms;
    std::string reason;
  } cases[] = {
      {"writable file", fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                           fs::perms::others_exec),
       "cannot create a file in " + bundle_.folder() + ": Permission denied"},
      {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       "cannot write " + ConfigPath() + ": Permission denied"},
  };
  const fs::perms folder_perms = fs::status(bundle_.folder()).permissions();
  for (const Case& c : cases) {
    fs::permissions(bundle_.folder(), folder_perms);
    WriteConfig(kOldFile, c.file_perms);
    fs::permissions(bundle_.folder(), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    UnprivilegedProbe unprivileged;
    const std::string log = Update({message});
    EXPECT_EQ(ReadConfig(), kOldFile) << c.name;
    EXPECT_THAT(log, HasSubstr("Could not write config [" + ConfigPath() + "]: " + c.reason +
                               "; the file is unchanged"))
        << c.name;
    EXPECT_EQ(fs::status(ConfigPath()).permissions(), c.file_perms) << c.name;
  }
  fs::permissions(bundle_.folder(), folder_perms);
}

TEST_F(ConfigRewriteTest, KilledRewriterLeavesTheOldOrTheNewFileWhole) {
  // The two results differ much in length, so a partly written or overwritten file would equal
  // neither.
  const std::string first = R"({"ouIds": ["1"], "config": {"baseUrl": "https://a.example/"}})";
  const std::string second =
      R"({"secret": "s", "ouIds": ["1", "2", "3", "4", "5", "6", "7", "8"],
          "config": {"baseUrl": "https://b.example/a/much/longer/address/than/the/first",
                     "schoolName": "Valley Middle School", "httpsProxy": "http://p:3128"}})";
  WriteConfig(kOldFile, fs::perms::owner_read | fs::perms::owner_write);
  // The address from the old file passes through both runs, as neither message has one. The loop's
  // probes load it again from the file, so they can produce just these two texts.
  Update({first});
  const std::string first_text = ReadConfig();
  Update({second});
  const std::string second_text = ReadConfig();
  ASSERT_NE(first_text, second_text);

  std::mt19937 random(20240819);
  for (int round = 0; round < 200; ++round) {
    const std::string before = ReadConfig();
    const pid_t child = bundle_.Start({"update-loop", first, second}, "/dev/null");
    ASSERT_GT(child, 0);
    // Killed only once it is rewriting: the file has changed at least once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // If the file holds the first text already, the loop's first rewrite changes nothing and the
    // change comes with the second.
    while (ReadConfig() == before && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A wait of 0 to 2999 microseconds puts the kill at varying points of the rewriting.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    // SIGKILL cannot be caught, so the probe cannot clean up. Waiting for its end makes sure that
    // it no longer writes when the file is read.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const std::string text = ReadConfig();
    ASSERT_TRUE(text == first_text || text == second_text) << "round " << round << ":\n" << text;
    ASSERT_TRUE(ParseOrNull(text).isObject()) << "round " << round;
    // The next start leaves nothing but the file.
    std::string log;
    // A kill may leave a temporary file behind; start-up removes it.
    ASSERT_EQ(bundle_.Run({"main-process"}, &log), 0) << log;
    ASSERT_THAT(HiddenFiles(), testing::IsEmpty()) << "round " << round;
  }
}

}  // namespace
