/*
 * Checks how an update package is vetted and used: its listing is searched for paths that leave
 * the folder, the folder for anything but regular files and folders, and files are read and
 * written without following symlinks. The first test works on plain text; the others use
 * PackageFolderTest, which builds a new temporary folder for each test and removes it afterwards.
 */
#include "mac/VekTessary/Source/vek_update_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vek_update_package {
namespace {

namespace fs = std::filesystem;

// An entry is reported when one of its parts is exactly ".." or when it starts with a separator,
// and a backslash separates as a slash does. "a/.." is reported although it only leads back to the
// start, while "..hidden" and "d.." are ordinary names. The last line counts even without a
// newline.
TEST(VekUpdatePackageTest, EntriesThatClimbOutOrStartAtTheRootAreFound) {
  const struct {
    const char* listing;
    std::optional<std::string> escaping;
  } cases[] = {
      {"updaterFolder/\nupdaterFolder/vek_silent_install\n", std::nullopt},
      {"./a\n..hidden\nb/..c/d..\n", std::nullopt},
      {"", std::nullopt},
      {"fine\n../escape\n", "../escape"},
      {"updaterFolder/../../escape", "updaterFolder/../../escape"},
      {"a/..", "a/.."},
      {"..", ".."},
      {"/etc/passwd", "/etc/passwd"},
      {"a\\..\\..\\b", "a\\..\\..\\b"},
      {"\\abs", "\\abs"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FirstEscapingEntry(c.listing), c.escaping) << c.listing;
}

class PackageFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a pointer
    // to a literal.
    char pattern[] = "/tmp/vek_update_package_test.XXXXXX";
    folder_ = mkdtemp(pattern);
    fs::create_directories(folder_ / "updaterFolder");
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before a test reads it.
    std::ofstream(folder_ / "updaterFolder" / "script") << "echo hi\n";
    std::ofstream(folder_ / "elsewhere") << "not in the package\n";
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(PackageFolderTest, OnlyRegularFilesAndFoldersPass) {
  EXPECT_EQ(FirstSpecialFile(folder_), std::nullopt);
  // The link leads back to the folder above it, so a walk that followed it would meet the same
  // files again.
  fs::create_directory_symlink(folder_, folder_ / "updaterFolder" / "loop");
  EXPECT_EQ(FirstSpecialFile(folder_), (folder_ / "updaterFolder" / "loop").string());
  fs::remove(folder_ / "updaterFolder" / "loop");
  mkfifo((folder_ / "pipe").c_str(), 0600);
  EXPECT_EQ(FirstSpecialFile(folder_), (folder_ / "pipe").string());
  // A folder that cannot be walked is reported by its own path; nullopt would read as a folder
  // that passed.
  EXPECT_EQ(FirstSpecialFile((folder_ / "missing").string()), (folder_ / "missing").string());
}

TEST_F(PackageFolderTest, FilesAreReadWithoutFollowingASymlinkAnywhere) {
  std::string contents;
  EXPECT_TRUE(ReadWithoutSymlinks(folder_, "updaterFolder/script", &contents));
  EXPECT_EQ(contents, "echo hi\n");

  fs::create_symlink(folder_ / "elsewhere", folder_ / "updaterFolder" / "link");
  fs::create_directory_symlink(folder_ / "updaterFolder", folder_ / "linked");
  fs::create_directory_symlink(folder_, folder_.string() + "-link");
  // The pipe has no writer, so an ordinary blocking open for reading would hang here instead of
  // failing.
  mkfifo((folder_ / "updaterFolder" / "pipe").c_str(), 0600);
  // The first three rows put a symlink at the file, at a folder on the way, and at the package
  // folder itself.
  const struct {
    std::string folder;
    const char* path;
  } refused[] = {
      {folder_, "updaterFolder/link"},
      {folder_, "linked/script"},
      {folder_.string() + "-link", "updaterFolder/script"},
      {folder_, "updaterFolder/pipe"},
      {folder_, "updaterFolder"},
      {folder_, "updaterFolder/missing"},
  };
  for (const auto& c : refused)
    EXPECT_FALSE(ReadWithoutSymlinks(c.folder, c.path, &contents)) << c.folder << " " << c.path;
  // This link lies beside folder_, not in it, so TearDown would leave it behind.
  fs::remove(folder_.string() + "-link");
}

TEST_F(PackageFolderTest, ThePrivateCopyIsNewAndOnlyItsOwnersToUse) {
  const fs::path copy = folder_ / "copy";
  ASSERT_TRUE(WritePrivateExecutable(copy, "#!/bin/sh\n"));
  std::string contents;
  EXPECT_TRUE(ReadWithoutSymlinks(folder_, "copy", &contents));
  EXPECT_EQ(contents, "#!/bin/sh\n");
  EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_all);
  EXPECT_FALSE(WritePrivateExecutable(copy, "again"));
  fs::create_symlink(folder_ / "elsewhere", folder_ / "planted");
  // The link's target exists and is writable, so following it would overwrite "elsewhere"; the
  // read below shows that its text is unchanged.
  EXPECT_FALSE(WritePrivateExecutable(folder_ / "planted", "#!/bin/sh\n"));
  EXPECT_TRUE(ReadWithoutSymlinks(folder_, "elsewhere", &contents));
  EXPECT_EQ(contents, "not in the package\n");
}

}  // namespace
}  // namespace vek_update_package
