/*
 * Checks process messages by themselves, with no browser or page. A message holds either an
 * argument list or a shared memory region, and the region kind is made by a builder that is filled
 * first and then gives its memory to a single message. Copies of both kinds are changed to show
 * that the source keeps its own data.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "include/cef_process_message.h"
#include "include/cef_shared_process_message_builder.h"

namespace {

TEST(ProcessMessageTest, NewMessageHasItsNameAndAnEmptyWritableArgumentList) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("GetVekConfiguration");
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->IsValid());
  EXPECT_FALSE(message->IsReadOnly());
  EXPECT_EQ(message->GetName(), "GetVekConfiguration");
  ASSERT_TRUE(message->GetArgumentList());
  EXPECT_EQ(message->GetArgumentList()->GetSize(), 0u);
  EXPECT_FALSE(message->GetSharedMemoryRegion());
}

TEST(ProcessMessageTest, CopyIsDeepAndIndependent) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("AddLogAppender");
  message->GetArgumentList()->SetString(0, "info");
  // The copy is taken after the argument is set, so it starts with "info", and the later write
  // must show in the copy alone.
  CefRefPtr<CefProcessMessage> copy = message->Copy();
  copy->GetArgumentList()->SetString(0, "error");
  EXPECT_EQ(copy->GetName(), "AddLogAppender");
  EXPECT_EQ(message->GetArgumentList()->GetString(0), "info");
  EXPECT_EQ(copy->GetArgumentList()->GetString(0), "error");
}

TEST(ProcessMessageTest, BuilderHandsItsBytesToOneMessageOnly) {
  CefRefPtr<CefSharedProcessMessageBuilder> builder =
      CefSharedProcessMessageBuilder::Create("testSendSMRProcessMessage", 24);
  ASSERT_TRUE(builder);
  ASSERT_EQ(builder->Size(), 24u);
  const unsigned char* zeroed = static_cast<unsigned char*>(builder->Memory());
  // The or of the first and last byte is 0 only if both are, a spot check that the memory starts
  // out cleared.
  EXPECT_EQ(zeroed[0] | zeroed[23], 0);
  // Copies six letters without the terminating zero.
  std::memcpy(builder->Memory(), "record", 6);

  // Build hands over the memory, so from here on the builder is invalid, has no memory and builds
  // nothing more.
  CefRefPtr<CefProcessMessage> message = builder->Build();
  ASSERT_TRUE(message);
  EXPECT_FALSE(builder->IsValid());
  EXPECT_EQ(builder->Memory(), nullptr);
  EXPECT_FALSE(builder->Build());

  EXPECT_FALSE(message->GetArgumentList());
  CefRefPtr<CefSharedMemoryRegion> region = message->GetSharedMemoryRegion();
  ASSERT_TRUE(region);
  ASSERT_EQ(region->Size(), 24u);
  EXPECT_EQ(std::memcmp(region->Memory(), "record", 6), 0);

  CefRefPtr<CefProcessMessage> copy = message->Copy();
  // Changes the copy's first byte; the original region still starts with 'r' because the copy has
  // memory of its own.
  static_cast<char*>(copy->GetSharedMemoryRegion()->Memory())[0] = 'X';
  EXPECT_EQ(static_cast<char*>(region->Memory())[0], 'r');
}

}  // namespace
