/*
 * Tests the two kinds of stream writer: one that creates a file and one that passes calls to a
 * handler. Both are made by functions that return null when no writer can be had, so the tests
 * check the result before using it. File tests work in a temporary folder made for each test and
 * removed afterwards.
 */
#include "libcef/network/stream_writer_impl.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace cef_internal {
namespace {

namespace fs = std::filesystem;

class StreamWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char name[] = "/tmp/stream-writer-XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    folder_ = name;
  }
  // Removes links themselves and does not follow them.
  void TearDown() override { fs::remove_all(folder_); }

  // Reads the raw bytes. A missing file gives an empty string, just like an empty one.
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path folder_;
};

TEST_F(StreamWriterTest, AFileWriterMakesANewFileAndNeverWritesThroughWhatIsThere) {
  const fs::path path = folder_ / "new.txt";
  CefRefPtr<CefStreamWriter> writer = CreateStreamWriterForFile(path.string());
  ASSERT_TRUE(writer);
  // Counts as fwrite() does: three items of two bytes write six bytes, and the result is the three
  // items.
  EXPECT_EQ(writer->Write("abcdef", 2, 3), 3u);
  // The position is in bytes, not items.
  EXPECT_EQ(writer->Tell(), 6);
  EXPECT_EQ(writer->Flush(), 0);
  EXPECT_TRUE(writer->MayBlock());
  // Lets go of the writer before the file is read back.
  writer = nullptr;
  EXPECT_EQ(Contents(path), "abcdef");

  // An existing file, a link to one and a dangling link are all left alone.
  EXPECT_FALSE(CreateStreamWriterForFile(path.string()));
  fs::create_symlink(path, folder_ / "link.txt");
  EXPECT_FALSE(CreateStreamWriterForFile((folder_ / "link.txt").string()));
  fs::create_symlink(folder_ / "nowhere.txt", folder_ / "dangling.txt");
  EXPECT_FALSE(CreateStreamWriterForFile((folder_ / "dangling.txt").string()));
  // Opening through the dangling link would have created its target, so the target must still be
  // absent.
  EXPECT_FALSE(fs::exists(folder_ / "nowhere.txt"));
  EXPECT_EQ(Contents(path), "abcdef");
  // A missing parent folder is a failure; it is not created.
  EXPECT_FALSE(CreateStreamWriterForFile((folder_ / "no-folder" / "x").string()));
}

// Keeps what it is told, answering as its fields say.
class RecordingWriteHandler : public CefWriteHandler {
 public:
  // The answers in this class differ from those of the file writer above (42 against 6, 7 against
  // 0, false against true), so a writer that answered by itself would be noticed.
  size_t Write(const void* ptr, size_t size, size_t n) override {
    written.append(static_cast<const char*>(ptr), size * n);
    return n;
  }
  int Seek(int64_t offset, int whence) override {
    // Packs both arguments into one number: offset 5 with SEEK_END, which is 2, gives 52.
    seeks.push_back(offset * 10 + whence);
    return -1;
  }
  int64_t Tell() override { return 42; }
  int Flush() override { return 7; }
  bool MayBlock() override { return false; }

  std::string written;
  std::vector<int64_t> seeks;

  IMPLEMENT_REFCOUNTING(RecordingWriteHandler);
};

TEST_F(StreamWriterTest, AHandlerWriterHandsEveryCallToItsHandler) {
  EXPECT_FALSE(CreateStreamWriterForHandler(nullptr));
  CefRefPtr<RecordingWriteHandler> handler = new RecordingWriteHandler();
  CefRefPtr<CefStreamWriter> writer = CreateStreamWriterForHandler(handler);
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer->Write("xyz", 3, 1), 1u);
  EXPECT_EQ(writer->Seek(5, SEEK_END), -1);
  EXPECT_EQ(writer->Tell(), 42);
  EXPECT_EQ(writer->Flush(), 7);
  EXPECT_FALSE(writer->MayBlock());
  // The test holds its own reference to the handler, so it can be read while the writer still
  // exists.
  EXPECT_EQ(handler->written, "xyz");
  EXPECT_EQ(handler->seeks, std::vector<int64_t>{5 * 10 + SEEK_END});
}

}  // namespace
}  // namespace cef_internal
