/*
 * Checks, on real files in a fresh temporary folder, how the configuration file is read, replaced
 * and cleaned up after. Tests of Replace compare content, mode and error text around the call, and
 * those about refused access run the call under UnprivilegedFiles, since root would otherwise get
 * past the permission bits. The fixture owns the folder: it opens it to other users at the start
 * and has to make it writable again before deleting it.
 */
#include "shared/vek_configuration_file.h"

#include <stdlib.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using vek_configuration_file::kMaxFileSize;
using vek_configuration_file::ReadResult;
using vek_configuration_file::RemoveStaleTemporaryFiles;
using vek_configuration_file::Replace;

constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec;

std::string Read(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// The stream is a temporary that is closed at the end of its statement, so the text is written
// before the mode changes and even a read-only file can be filled.
void Write(const fs::path& path, const std::string& text, fs::perms perms) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, perms);
}

// On this thread, files are opened as "nobody" while it lives, when the test
// runs as root; permission bits bind the current user otherwise.
class UnprivilegedFiles {
 public:
  // Linux takes the capabilities that override file permissions from a thread whose file system
  // user changes from 0 to another, and gives them back on the return to 0. The effective user
  // stays root throughout.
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
  // mkdtemp makes the folder with mode 0700, which would keep "nobody" from even looking up files
  // in it.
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
  EXPECT_TRUE(Replace(file_, "{\"new\": 1}\n", &error_)) << error_;
  EXPECT_EQ(Read(file_), "{\"new\": 1}\n");
  // 0644 differs from the 0600 expected of a new file below, so a replacement that ignored the old
  // mode would fail here.
  EXPECT_EQ(fs::status(file_).permissions(), kShared);

  const fs::path created = folder_ / "created.json";
  EXPECT_TRUE(Replace(created, "{}\n", &error_)) << error_;
  EXPECT_EQ(fs::status(created).permissions(), kReadWrite);
  // Nothing but the two files is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(ConfigFileTest, LinkedFileIsReplacedAndTheLinkKept) {
  const fs::path real = folder_ / "real.json";
  Write(real, "{\"old\": 1}\n", kReadWrite);
  fs::create_symlink(real, file_);
  EXPECT_TRUE(Replace(file_, "{\"new\": 1}\n", &error_)) << error_;
  // Renaming a new file over file_ itself would turn the link into a regular file and leave the
  // old text in real.json.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(Read(real), "{\"new\": 1}\n");
}

TEST_F(ConfigFileTest, FolderWithoutWriteAccessLeavesEvenAWritableFileAsItWas) {
  const std::string old_text = "{\n   \"toolkitUrl\" : \"https://engine.example/loader\"\n}\n\n";
  // Mode 0666 lets "nobody" write the file in place, so the unchanged text shows that Replace does
  // not fall back to that when the folder refuses a new file.
  Write(file_, old_text, kReadWrite | fs::perms::group_write | fs::perms::others_write);
  fs::permissions(folder_, kReadOnlyFolder);
  bool replaced;
  {
    UnprivilegedFiles unprivileged;
    replaced = Replace(file_, "{}\n", &error_);
  }
  EXPECT_FALSE(replaced);
  EXPECT_EQ(error_, "cannot create a file in " + folder_.string() + ": Permission denied");
  EXPECT_EQ(Read(file_), old_text);
}

TEST_F(ConfigFileTest, UnwritableFileStaysAsItWas) {
  // Both cases expect the same message: in the writable folder a rename would be allowed, yet the
  // file's own mode decides, and in the read-only folder the file is named rather than the folder.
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
    // The round before may have left the folder read-only, which would stop the removal for a user
    // other than root.
    fs::permissions(folder_, fs::perms::all);
    fs::remove(file_);
    Write(file_, "{\"old\": 1}\n", fs::perms::owner_read | fs::perms::group_read |
                                        fs::perms::others_read);
    fs::permissions(folder_, c.folder);
    bool replaced;
    {
      UnprivilegedFiles unprivileged;
      replaced = Replace(file_, "{\"new\": 1}\n", &error_);
    }
    EXPECT_FALSE(replaced) << c.name;
    EXPECT_EQ(error_, c.error) << c.name;
    EXPECT_EQ(Read(file_), "{\"old\": 1}\n") << c.name;
  }
  EXPECT_FALSE(Replace(folder_ / "missing" / "VekConfiguration.json", "{}", &error_));
  EXPECT_EQ(error_, "cannot create a file in " + (folder_ / "missing").string() +
                        ": No such file or directory");
}

TEST_F(ConfigFileTest, OnlyARegularFileUpToTheLimitIsRead) {
  const fs::path link_to_zero = folder_ / "zero.json";
  // Reading /dev/zero never reaches an end, and a plain open of the FIFO would wait for a writer
  // that never comes, so both must be refused by type.
  fs::create_symlink("/dev/zero", link_to_zero);
  const fs::path fifo = folder_ / "fifo.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string at_limit(kMaxFileSize, ' ');
  Write(folder_ / "at_limit.json", at_limit, kReadWrite);
  Write(folder_ / "over_limit.json", at_limit + " ", kReadWrite);
  Write(file_, "{}", kReadWrite);
  struct Case {
    fs::path path;
    ReadResult result;
    std::string text;
    std::string error;
  } cases[] = {
      {file_, ReadResult::kRead, "{}", ""},
      {folder_ / "at_limit.json", ReadResult::kRead, at_limit, ""},
      {folder_ / "over_limit.json", ReadResult::kRefused, "",
       "larger than " + std::to_string(kMaxFileSize) + " bytes"},
      {fifo, ReadResult::kRefused, "", "not a regular file"},
      {link_to_zero, ReadResult::kRefused, "", "not a regular file"},
      {folder_, ReadResult::kRefused, "", "not a regular file"},
      {folder_ / "missing.json", ReadResult::kMissing, "", ""},
  };
  for (const Case& c : cases) {
    // Starts with text so that a refused or missing file is seen to clear it.
    std::string text = "left over";
    error_.clear();
    EXPECT_EQ(vek_configuration_file::Read(c.path, &text, &error_), c.result) << c.path;
    EXPECT_EQ(text, c.text) << c.path;
    EXPECT_EQ(error_, c.error) << c.path;
  }
}

TEST_F(ConfigFileTest, StaleTemporaryFilesOfTheConfigurationAreRemovedAndNothingElse) {
  const std::vector<std::string> stale = {".VekConfiguration.json.XXXXXX",
                                          ".VekConfiguration.json.a1B2c3"};
  // The suffix must be exactly six letters or digits: after the configuration itself come names
  // with five, with seven, with a hyphen among six, and with another file's name in front.
  const std::vector<std::string> kept = {"VekConfiguration.json", ".VekConfiguration.json.a1B2c",
                                         ".VekConfiguration.json.a1B2c3d",
                                         ".VekConfiguration.json.a1B-c3", ".Other.json.a1B2c3"};
  for (const std::vector<std::string>* names : {&stale, &kept}) {
    for (const std::string& name : *names)
      Write(folder_ / name, "{", kReadWrite);
  }
  // "folder" and "linked" are six letters each, so these two names match the pattern and only
  // their type keeps them.
  fs::create_directory(folder_ / ".VekConfiguration.json.folder");
  fs::create_symlink(folder_ / "VekConfiguration.json", folder_ / ".VekConfiguration.json.linked");

  std::vector<std::string> removed = RemoveStaleTemporaryFiles(file_);
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::string>{folder_ / stale[0], folder_ / stale[1]}));
  for (const std::string& name : kept)
    EXPECT_TRUE(fs::exists(folder_ / name)) << name;
  EXPECT_TRUE(fs::is_directory(folder_ / ".VekConfiguration.json.folder"));
  EXPECT_TRUE(fs::is_symlink(folder_ / ".VekConfiguration.json.linked"));
}

}  // namespace
