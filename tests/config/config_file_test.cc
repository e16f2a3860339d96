#include "shared/vek_configuration_file.h"

#include <stdlib.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using vek_configuration_file::Replace;
using vek_configuration_file::ReplaceResult;

constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;

std::string Read(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text, fs::perms perms) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, perms);
}

// On this thread, files are opened as "nobody" while it lives, when the test
// runs as root; permission bits bind the current user otherwise.
class UnprivilegedFiles {
 public:
  UnprivilegedFiles() : root_(geteuid() == 0) {
    if (root_) {
      setfsgid(65534);
      setfsuid(65534);
    }
  }
  ~UnprivilegedFiles() {
    if (root_) {
      setfsuid(0);
      setfsgid(0);
    }
  }

 private:
  const bool root_;
};

class ConfigFileTest : public testing::Test {
 protected:
  ConfigFileTest() { fs::permissions(folder_, fs::perms::all); }
  ~ConfigFileTest() override {
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }

  static fs::path MakeFolder() {
    std::string pattern = fs::temp_directory_path() / "vek_config_file_XXXXXX";
    return mkdtemp(pattern.data());
  }

  const fs::path folder_ = MakeFolder();
  const fs::path file_ = folder_ / "VekConfiguration.json";
  std::string error_;
};

TEST_F(ConfigFileTest, NewFileTakesTheOldPermissionsOrOwnerOnly) {
  constexpr fs::perms kShared = kReadWrite | fs::perms::group_read | fs::perms::others_read;
  Write(file_, "{\"old\": 1}\n", kShared);
  EXPECT_EQ(Replace(file_, "{\"new\": 1}\n", &error_), ReplaceResult::kReplaced) << error_;
  EXPECT_EQ(Read(file_), "{\"new\": 1}\n");
  EXPECT_EQ(fs::status(file_).permissions(), kShared);

  const fs::path created = folder_ / "created.json";
  EXPECT_EQ(Replace(created, "{}\n", &error_), ReplaceResult::kReplaced) << error_;
  EXPECT_EQ(fs::status(created).permissions(), kReadWrite);
  // Nothing but the two files is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(ConfigFileTest, LinkedFileIsReplacedAndTheLinkKept) {
  const fs::path real = folder_ / "real.json";
  Write(real, "{\"old\": 1}\n", kReadWrite);
  fs::create_symlink(real, file_);
  EXPECT_EQ(Replace(file_, "{\"new\": 1}\n", &error_), ReplaceResult::kReplaced) << error_;
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(Read(real), "{\"new\": 1}\n");
}

TEST_F(ConfigFileTest, FolderWithoutWriteAccessRewritesTheFileToItsExactLength) {
  const std::string old_text = "{\n   \"toolkitUrl\" : \"https://engine.example/loader\"\n}\n\n";
  for (const std::string& text : {std::string("{}\n\n"), old_text + old_text}) {
    fs::permissions(folder_, fs::perms::all);
    Write(file_, old_text, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                               ~fs::perms::others_exec);
    fs::permissions(folder_, kReadOnlyFolder);
    ReplaceResult result;
    {
      UnprivilegedFiles unprivileged;
      result = Replace(file_, text, &error_);
    }
    EXPECT_EQ(result, ReplaceResult::kRewrittenInPlace) << error_;
    EXPECT_EQ(error_, "cannot create a file in " + folder_.string() + ": Permission denied");
    EXPECT_EQ(Read(file_), text);
  }
}

TEST_F(ConfigFileTest, UnwritableFileStaysAsItWas) {
  struct Case {
    const char* name;
    fs::perms folder;
    std::string error;
  } cases[] = {
      {"writable folder", fs::perms::all, "cannot write " + file_.string() + ": Permission denied"},
      {"read-only folder", kReadOnlyFolder,
       "cannot write " + file_.string() + ": Permission denied"},
  };
  for (const Case& c : cases) {
    fs::permissions(folder_, fs::perms::all);
    fs::remove(file_);
    Write(file_, "{\"old\": 1}\n", fs::perms::owner_read | fs::perms::group_read |
                                        fs::perms::others_read);
    fs::permissions(folder_, c.folder);
    ReplaceResult result;
    {
      UnprivilegedFiles unprivileged;
      result = Replace(file_, "{\"new\": 1}\n", &error_);
    }
    EXPECT_EQ(result, ReplaceResult::kFailed) << c.name;
    EXPECT_EQ(error_, c.error) << c.name;
    EXPECT_EQ(Read(file_), "{\"old\": 1}\n") << c.name;
  }
  EXPECT_EQ(Replace(folder_ / "missing" / "VekConfiguration.json", "{}", &error_),
            ReplaceResult::kFailed);
  EXPECT_EQ(error_, "cannot create a file in " + (folder_ / "missing").string() +
                        ": No such file or directory");
}

}  // namespace
