/*
 * Captures standard error to check that a message ends in exactly one newline: a missing one is
 * added, an existing one is not doubled.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"

namespace platform {
namespace {

TEST(LogTest, WritesEachMessageAsOneLineToStandardError) {
  testing::internal::CaptureStderr();
  Log::Write("Processing update");
  Log::Write("Running script /tmp/finish.sh\n");
  Log::Write("");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Processing update\nRunning script /tmp/finish.sh\n\n");
}

}  // namespace
}  // namespace platform
