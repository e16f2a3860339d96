/*
 * Checks the in-memory write handler through its stream interface: writes that outgrow the buffer,
 * sizes that overflow, and seeks from each origin. The position links these cases, since a write
 * starts there and GetData returns only the bytes before it.
 */
#include "browser/bytes_write_handler.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using client::BytesWriteHandler;

TEST(BytesWriteHandlerTest, WritesGrowTheBufferAndTheResultIsWhatLiesBeforeThePosition) {
  CefRefPtr<BytesWriteHandler> handler = new BytesWriteHandler(100);
  const std::string bytes(250, 'x');
  // As with fwrite, the result counts items, not bytes: one item of 250 bytes gives 1. The second
  // write adds 3 items of 2 bytes, so the position becomes 256.
  EXPECT_EQ(handler->Write(bytes.data(), 250, 1), 1u);
  EXPECT_EQ(handler->Write("abcdef", 2, 3), 3u);
  EXPECT_EQ(handler->Tell(), 256);
  EXPECT_EQ(handler->GetData(), bytes + "abcdef");
  EXPECT_EQ(handler->Flush(), 0);
  EXPECT_FALSE(handler->MayBlock());
}

TEST(BytesWriteHandlerTest, AWriteWhoseSizeOverflowsWritesNothing) {
  CefRefPtr<BytesWriteHandler> handler = new BytesWriteHandler(16);
  EXPECT_EQ(handler->Write("abcd", 4, 1), 1u);
  // Twice this value wraps to 0 in size_t, so an unchecked product would look like an empty write.
  // In the call after it the product fits, but adding it to position 4 wraps.
  const size_t huge = std::numeric_limits<size_t>::max() / 2 + 1;
  EXPECT_EQ(handler->Write("x", huge, 2), 0u);
  EXPECT_EQ(handler->Write("x", 1, std::numeric_limits<size_t>::max()), 0u);
  EXPECT_EQ(handler->Tell(), 4);
  EXPECT_EQ(handler->GetData(), "abcd");
}

TEST(BytesWriteHandlerTest, SeeksStayWithinWhatWasWrittenAndCountFromTheEndAsUsual) {
  const struct {
    int64_t offset;
    int whence;
    int result;
    int64_t position;  // after the seek, from 250 written and the position at 200
  } cases[] = {
      {0, SEEK_SET, 0, 0},       {250, SEEK_SET, 0, 250},  {251, SEEK_SET, -1, 200},
      {-1, SEEK_SET, -1, 200},   {40, SEEK_CUR, 0, 240},   {-200, SEEK_CUR, 0, 0},
      {60, SEEK_CUR, -1, 200},   {-201, SEEK_CUR, -1, 200}, {-10, SEEK_END, 0, 240},
      {10, SEEK_END, -1, 200},   {0, SEEK_END, 0, 250},    {-250, SEEK_END, 0, 0},
      {-251, SEEK_END, -1, 200}, {std::numeric_limits<int64_t>::max(), SEEK_CUR, -1, 200},
      {0, 7, -1, 200},
  };
  // Each case gets a new handler, so a seek that succeeds does not shift the start of the next
  // one.
  for (const auto& c : cases) {
    // Step 100: the buffer holds 350 bytes, only 250 of them written.
    CefRefPtr<BytesWriteHandler> handler = new BytesWriteHandler(100);
    const std::string bytes(250, 'y');
    ASSERT_EQ(handler->Write(bytes.data(), 1, 250), 250u);
    ASSERT_EQ(handler->Seek(200, SEEK_SET), 0);
    EXPECT_EQ(handler->Seek(c.offset, c.whence), c.result) << c.offset << " " << c.whence;
    EXPECT_EQ(handler->Tell(), c.position) << c.offset << " " << c.whence;
  }
}

TEST(BytesWriteHandlerTest, AWriteAfterASeekBackOverwritesAndKeepsWhatLiesBeyond) {
  CefRefPtr<BytesWriteHandler> handler = new BytesWriteHandler(4);
  ASSERT_EQ(handler->Write("abcdef", 1, 6), 6u);
  // Four back from the end at 6 is position 2, so "XY" replaces "cd" and leaves the position at 4.
  // "ef" reappears in the result once the position returns to the end.
  ASSERT_EQ(handler->Seek(-4, SEEK_END), 0);
  ASSERT_EQ(handler->Write("XY", 1, 2), 2u);
  EXPECT_EQ(handler->GetData(), "abXY");
  EXPECT_EQ(handler->Seek(0, SEEK_END), 0);
  EXPECT_EQ(handler->GetData(), "abXYef");
}

}  // namespace
