/*
 * Checks the folders CEF reports for its path keys and the life of a scoped temporary folder.
 * Expected values are worked out separately from the running executable and the environment, so
 * the results depend on the machine. The second test also relies on the reported temporary folder
 * to place the new one.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "include/cef_path_util.h"
#include "include/wrapper/cef_scoped_temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string PathOf(PathKey key) {
  CefString path;
  // Uses EXPECT because an ASSERT cannot return from a function that has a result; after a failure
  // the caller still compares what it gets.
  EXPECT_TRUE(CefGetPath(key, path)) << "key " << key;
  return path;
}

TEST(PathTest, KnownPathsAndRefusedKeys) {
  const std::string executable = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(PathOf(PK_FILE_EXE), executable);
  EXPECT_EQ(PathOf(PK_DIR_EXE), fs::path(executable).parent_path());
  EXPECT_EQ(PathOf(PK_DIR_RESOURCES), fs::path(executable).parent_path());
  const char* tmpdir = getenv("TMPDIR");
  // A TMPDIR that is set but empty counts as unset, so both cases fall back to "/tmp".
  EXPECT_EQ(PathOf(PK_DIR_TEMP), tmpdir && *tmpdir ? tmpdir : "/tmp");
  EXPECT_EQ(PathOf(PK_USER_DATA), std::string(getenv("HOME")) + "/.config/VEK TESSARY");

  CefString untouched("untouched");
  // A named key without a path here and a number that is no key fail alike, and neither may touch
  // the output string.
  EXPECT_FALSE(CefGetPath(PK_LOCAL_APP_DATA, untouched));
  EXPECT_FALSE(CefGetPath(static_cast<PathKey>(99), untouched));
  EXPECT_EQ(untouched, "untouched");
}

TEST(PathTest, ScopedTempDirIsANewScopedDirFolderGoneWithTheObject) {
  std::string first, second;
  {
    CefScopedTempDir dir;
    EXPECT_FALSE(dir.IsValid());
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    // Refused because the object already owns a folder; replacing the path would lose track of the
    // first one.
    EXPECT_FALSE(dir.CreateUniqueTempDir());
    first = dir.GetPath();
    EXPECT_EQ(fs::path(first).parent_path(), PathOf(PK_DIR_TEMP));
    EXPECT_EQ(fs::path(first).filename().string().rfind("scoped_dir", 0), 0u);
    EXPECT_TRUE(fs::is_directory(first));
    // Puts a file in the folder, so its removal has to cover the contents too.
    std::ofstream(fs::path(first) / "inside") << "content";

    CefScopedTempDir other;
    ASSERT_TRUE(other.CreateUniqueTempDir());
    // Hands the folder over: `other` no longer removes it, so it outlives the block and the test
    // deletes it at the end.
    second = other.Take();
    EXPECT_FALSE(other.IsValid());
    EXPECT_NE(first, second);
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::is_directory(second));
  fs::remove_all(second);
}

}  // namespace
