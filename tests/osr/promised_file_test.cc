/*
 * Checks that a dragged file is written whole into its drop folder or not at all. DropFileName
 * cuts a name down to its last part, and WriteDroppedFile writes the fake drag's contents under
 * that name and returns the path, or nothing on failure. The fixture gives each test a folder
 * under a root of its own, which TearDown removes.
 */
#include "browser/promised_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/osr/fake_drag_data.h"

namespace {

namespace fs = std::filesystem;

CefRefPtr<FakeDragData> FileDrag(const std::string& name, const std::string& contents) {
  CefRefPtr<FakeDragData> data = new FakeDragData();
  data->file_name = name;
  data->contents = contents;
  return data;
}

// Reads in binary so the bytes compare exactly; a file that cannot be opened gives an empty
// string.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class PromisedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at once out of each other's folder.
    root_ = fs::path(::testing::TempDir()) / ("promised-file-" + std::to_string(getpid()));
    folder_ = root_ / "drop";
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
  fs::path folder_;
};

TEST(DropFileNameTest, OnlyTheLastPartOfAFileNameIsKeptAndNamesOfNoFileAreRefused) {
  // The explicit length 3 keeps the zero byte in the last name, which would otherwise end after
  // "a". "dir/.." is refused for its last part, not cut back to "dir".
  const struct {
    std::string name;
    std::optional<std::string> kept;
  } cases[] = {
      {"report.pdf", "report.pdf"}, {"../../x", "x"},          {"/etc/passwd", "passwd"},
      {"a/b/", std::nullopt},       {"", std::nullopt},        {".", std::nullopt},
      {"..", std::nullopt},         {"dir/..", std::nullopt},  {std::string("a\0b", 3), std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(client::DropFileName(c.name), c.kept) << c.name;
}

TEST_F(PromisedFileTest, ANameThatClimbsOutWritesOnlyItsLastPartInsideTheFolder) {
  CefRefPtr<FakeDragData> data = FileDrag("../../x", "the contents");
  const std::optional<std::string> path = client::WriteDroppedFile(data, folder_.string());
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (folder_ / "x").string());
  EXPECT_EQ(Contents(folder_ / "x"), "the contents");
  EXPECT_FALSE(fs::exists(root_ / "x"));
}

TEST_F(PromisedFileTest, NothingIsLeftOrOverwrittenWhenTheFileCannotBeWrittenWhole) {
  // A short write leaves no partial file.
  CefRefPtr<FakeDragData> data = FileDrag("report.pdf", "0123456789");
  data->written_limit = 4;
  EXPECT_FALSE(client::WriteDroppedFile(data, folder_.string()));
  EXPECT_FALSE(fs::exists(folder_ / "report.pdf"));

  // An existing file and a link planted under the name stay as they are.
  std::ofstream(folder_ / "kept.txt") << "kept";
  EXPECT_FALSE(client::WriteDroppedFile(FileDrag("kept.txt", "new"), folder_.string()));
  EXPECT_EQ(Contents(folder_ / "kept.txt"), "kept");
  // The link's target does not exist, so a write that followed the link would create outside.txt.
  fs::create_symlink(root_ / "outside.txt", folder_ / "link.txt");
  EXPECT_FALSE(client::WriteDroppedFile(FileDrag("link.txt", "new"), folder_.string()));
  EXPECT_FALSE(fs::exists(root_ / "outside.txt"));

  // No contents, or a name of no file: nothing.
  EXPECT_FALSE(client::WriteDroppedFile(FileDrag("empty.txt", ""), folder_.string()));
  EXPECT_FALSE(client::WriteDroppedFile(FileDrag("..", "x"), folder_.string()));
  // Only kept.txt and link.txt remain: the iterator counts the dangling link too, and every
  // refused drop added no entry.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

}  // namespace
