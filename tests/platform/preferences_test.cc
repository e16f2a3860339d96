/*
 * Exercises the preferences store against a JSON file in a temporary folder. The fixture points
 * XDG_CONFIG_HOME at a fresh folder for each test, and the store keeps one subfolder per
 * application id with a preferences.json in it. Some tests go through the setters and getters
 * only; others write or read that file directly, to check how foreign content is treated.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/preferences.h"

namespace platform {
namespace {

constexpr char kApp[] = "com.vek.tessary.test";

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder_template[] = "/tmp/preferences_test.XXXXXX";
    config_home_ = mkdtemp(folder_template);
    // Keeps the tests away from the preferences of the user who runs them.
    setenv("XDG_CONFIG_HOME", config_home_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config_home_);
  }

  std::filesystem::path StoreFile(const std::string& application_id) const {
    return config_home_ / application_id / "preferences.json";
  }

  void WriteStoreFile(const std::string& text) const {
    // An ofstream creates a missing file but not its missing folder.
    std::filesystem::create_directories(StoreFile(kApp).parent_path());
    // The temporary stream is closed at the end of the statement, so the text is written before
    // the store reads the file.
    std::ofstream(StoreFile(kApp)) << text;
  }

  std::string ReadStoreFile() const {
    std::ifstream file(StoreFile(kApp));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path config_home_;
};

TEST_F(PreferencesTest, KeepsEachKindOfValuePerApplication) {
  ASSERT_TRUE(Preferences::SetAppString("name", "Prüfung", kApp));
  ASSERT_TRUE(Preferences::SetAppBoolean("voiceOverOnOffKey", true, kApp));
  ASSERT_TRUE(Preferences::SetAppInteger("count", -42, kApp));
  // The second value for the same key must replace the first, hence the 7 below.
  ASSERT_TRUE(Preferences::SetAppInteger("count", 7, kApp));
  EXPECT_TRUE(std::filesystem::exists(StoreFile(kApp)));

  bool valid = false;
  EXPECT_EQ(Preferences::CopyAppString("name", kApp), "Prüfung");
  EXPECT_TRUE(Preferences::GetAppBooleanValue("voiceOverOnOffKey", kApp, &valid));
  EXPECT_TRUE(valid);
  EXPECT_EQ(Preferences::GetAppIntegerValue("count", kApp, &valid), 7);
  EXPECT_TRUE(valid);

  // The same keys under another application id are unset: no string, and false with `valid`
  // cleared.
  EXPECT_EQ(Preferences::CopyAppString("name", "com.vek.other"), std::nullopt);
  EXPECT_FALSE(Preferences::GetAppBooleanValue("voiceOverOnOffKey", "com.vek.other", &valid));
  EXPECT_FALSE(valid);
}

TEST_F(PreferencesTest, ReadsOnlyValuesOfTheAskedKind) {
  WriteStoreFile(R"({"yes": true, "no": false, "one": 1, "zero": 0, "text": "true",
                     "fraction": 0.5, "list": [1]})");
  struct Case {
    std::string key;
    bool boolean;
    bool boolean_valid;
    int64_t integer;
    bool integer_valid;
  };
  // The numbers 1 and 0 count both as integers and as booleans, but true is not an integer, the
  // text "true" is not a boolean, and 0.5 is neither. A value of the wrong kind reads like a
  // missing one.
  const Case cases[] = {
      {"yes", true, true, 0, false},     {"no", false, true, 0, false},
      {"one", true, true, 1, true},      {"zero", false, true, 0, true},
      {"text", false, false, 0, false},  {"fraction", false, false, 0, false},
      {"list", false, false, 0, false},  {"missing", false, false, 0, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a getter that leaves `valid` untouched
    // fails the check.
    bool valid = !c.boolean_valid;
    EXPECT_EQ(Preferences::GetAppBooleanValue(c.key, kApp, &valid), c.boolean) << c.key;
    EXPECT_EQ(valid, c.boolean_valid) << c.key;
    valid = !c.integer_valid;
    EXPECT_EQ(Preferences::GetAppIntegerValue(c.key, kApp, &valid), c.integer) << c.key;
    EXPECT_EQ(valid, c.integer_valid) << c.key;
  }
  EXPECT_EQ(Preferences::CopyAppString("text", kApp), "true");
  EXPECT_EQ(Preferences::CopyAppString("yes", kApp), std::nullopt);
}

TEST_F(PreferencesTest, ApplicationIdsThatAreNotOneFolderStoreNothing) {
  // Each of these would name no folder, the config folder itself, or a place other than one folder
  // directly inside it.
  for (const std::string id : {"", ".", "..", "../escape", "a/b", "/abs"}) {
    EXPECT_FALSE(Preferences::SetAppBoolean("key", true, id)) << id;
    // The getter accepts null when the caller does not care whether the value was valid.
    EXPECT_FALSE(Preferences::GetAppBooleanValue("key", id, nullptr)) << id;
  }
  EXPECT_TRUE(std::filesystem::is_empty(config_home_));
  // "../escape" would have landed beside the config folder, where the emptiness check above does
  // not look.
  EXPECT_FALSE(std::filesystem::exists(config_home_.parent_path() / "escape"));
}

TEST_F(PreferencesTest, AFileThatIsNotAPreferencesObjectIsLeftAsItIs) {
  // The second text is valid JSON but an array, and the third breaks off in the middle of an
  // object.
  for (const std::string text : {"not json", "[1, 2]", "{\"half\": "}) {
    WriteStoreFile(text);
    EXPECT_FALSE(Preferences::SetAppString("key", "value", kApp)) << text;
    // A failed write must not replace content that the store could not understand.
    EXPECT_EQ(ReadStoreFile(), text);
    EXPECT_EQ(Preferences::CopyAppString("key", kApp), std::nullopt);
  }
}

TEST_F(PreferencesTest, WritersOnManyThreadsLoseNoValueAndLeaveNoTemporaryFile) {
  // All 4 x 20 = 80 keys go into one file, so a writer that saved a stale copy would wipe out keys
  // of the others. Each key name contains its thread and number, so none is written twice.
  constexpr int kThreads = 4;
  constexpr int kKeysPerThread = 20;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([thread] {
      for (int key = 0; key < kKeysPerThread; ++key) {
        EXPECT_TRUE(Preferences::SetAppInteger(
            "k" + std::to_string(thread) + "_" + std::to_string(key), key, kApp));
      }
    });
  }
  // All writers must be done before the values are read and the files counted.
  for (std::thread& thread : threads)
    thread.join();
  for (int thread = 0; thread < kThreads; ++thread) {
    for (int key = 0; key < kKeysPerThread; ++key) {
      bool valid = false;
      EXPECT_EQ(Preferences::GetAppIntegerValue(
                    "k" + std::to_string(thread) + "_" + std::to_string(key), kApp, &valid),
                key);
      EXPECT_TRUE(valid);
    }
  }
  // Counts the entries of the application's folder; only preferences.json may be left.
  const auto files = std::distance(std::filesystem::directory_iterator(StoreFile(kApp).parent_path()),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace platform
