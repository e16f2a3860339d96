/*
 * Checks file reading against a real temporary file, and path joining and extensions against
 * tables of strings. ReadFileToString refuses to run on the UI thread, where the test bodies run,
 * so most cases go through ReadOffMainThread.
 */
#include "common/file_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>

namespace client::file_util {
namespace {

// Reads where file reads are allowed: neither on CEF's UI nor its IO thread.
bool ReadOffMainThread(const std::string& path, std::string* contents,
                       size_t max_size) {
  // get() blocks until the read is done, which keeps the captured references valid and lets the
  // result be checked on the calling thread.
  return std::async(std::launch::async, [&] {
           return ReadFileToString(path, contents, max_size);
         }).get();
}

class ReadFileToStringTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share a file.
    path_ = testing::TempDir() + "read_file_to_string_" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    // The unnamed stream closes at the end of the statement, so the content is on disk before a
    // test reads it.
    std::ofstream(path_, std::ios::binary) << content_;
  }
  void TearDown() override { std::remove(path_.c_str()); }

  std::string path_;
  // Larger than one read piece, so the size limit falls inside a later piece.
  const std::string content_ = std::string(70000, 'x') + "end";
};

// The content is 70003 bytes. A limit of 70003 succeeds, while 70002 fails yet leaves the first
// 70002 bytes in the output; a limit of 0 leaves it empty.
TEST_F(ReadFileToStringTest, ReadsUpToTheLimitAndFailsBeyondIt) {
  struct Case {
    size_t max_size;
    bool result;
    size_t kept;
  } cases[] = {
      {std::string::npos, true, content_.size()},
      {content_.size(), true, content_.size()},
      {content_.size() - 1, false, content_.size() - 1},
      {65537, false, 65537},
      {0, false, 0},
  };
  for (const Case& c : cases) {
    std::string contents = "stale";
    EXPECT_EQ(ReadOffMainThread(path_, &contents, c.max_size), c.result)
        << c.max_size;
    EXPECT_EQ(contents, content_.substr(0, c.kept)) << c.max_size;
  }
}

TEST_F(ReadFileToStringTest, WorksWithoutAnOutputString) {
  EXPECT_TRUE(ReadOffMainThread(path_, nullptr, std::string::npos));
  EXPECT_FALSE(ReadOffMainThread(path_, nullptr, 10));
}

TEST_F(ReadFileToStringTest, MissingFileFailsAndClearsTheOutput) {
  std::string contents = "stale";
  EXPECT_FALSE(ReadOffMainThread(path_ + ".missing", &contents, std::string::npos));
  EXPECT_EQ(contents, "");
}

TEST_F(ReadFileToStringTest, RefusesTheUIThreadWithoutTouchingTheOutput) {
  std::string contents = "stale";
  // A refusal on the thread check keeps "stale", unlike a missing file, which clears the output.
  EXPECT_FALSE(ReadFileToString(path_, &contents));
  EXPECT_EQ(contents, "stale");
}

// At most one slash is dropped from the second part, so "a" and "//b" give "a//b". An empty part
// adds no slash.
TEST(JoinPathTest, PutsExactlyOneSlashBetweenTheParts) {
  struct Case {
    const char* first;
    const char* second;
    const char* joined;
  } cases[] = {
      {"a/", "/b", "a/b"}, {"a", "b", "a/b"},   {"", "b", "b"},
      {"a", "", "a"},      {"", "", ""},        {"a/", "b", "a/b"},
      {"a", "/b", "a/b"},  {"a", "//b", "a//b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JoinPath(c.first, c.second), c.joined) << c.first << " + " << c.second;
}

// Folders are not treated apart: in "folder.d/file" the last dot is in the folder name, so the
// result is "d/file".
TEST(GetFileExtensionTest, TakesTheTextAfterTheLastDotOfTheWholePath) {
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {
      {"image.2x.png", "png"},
      {"README", ""},
      {"folder.d/file", "d/file"},
      {"trailing.", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
}

}  // namespace
}  // namespace client::file_util
