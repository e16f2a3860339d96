/*
 * Sends a RendererMessage as raw bytes through a CefBinaryValue and reads it back, with too many
 * bytes and with too few.
 */
#include "common/binary_value_utils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace bv_utils {
namespace {

TEST(BinaryValueUtilsTest, RendererMessageSurvivesTheBinaryValue) {
  const RendererMessage sent = {-7, Now()};
  // Trailing bytes after the message are ignored.
  std::vector<uint8_t> bytes(64, 0xAB);
  // The message travels as its memory image, so sender and receiver must share one struct layout.
  std::memcpy(bytes.data(), &sent, sizeof(sent));
  std::vector<uint8_t> copy(bytes.size());
  CopyDataIntoMemory(bytes, copy.data());
  EXPECT_EQ(copy, bytes);

  CefRefPtr<CefBinaryValue> value = CreateCefBinaryValue(bytes);
  bytes[0] = 0;  // The value holds a copy.
  ASSERT_EQ(value->GetSize(), 64u);

  const RendererMessage received = GetRendererMsgFromBinary(value);
  EXPECT_EQ(received.test_id, -7);
  EXPECT_EQ(received.start_time, sent.start_time);
}

TEST(BinaryValueUtilsTest, ShortValueReadsItsMissingBytesAsZero) {
  // Four bytes cover just test_id, 5 in little-endian order; start_time lies beyond them and must
  // come out as zero.
  const std::vector<uint8_t> bytes = {5, 0, 0, 0};
  const RendererMessage received = GetRendererMsgFromBinary(CreateCefBinaryValue(bytes));
  EXPECT_EQ(received.test_id, 5);
  EXPECT_EQ(received.start_time.time_since_epoch().count(), 0);
}

}  // namespace
}  // namespace bv_utils
