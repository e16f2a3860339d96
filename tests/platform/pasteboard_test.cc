/*
 * Checks that a new string replaces the old one, that non-ASCII text comes back unchanged, and
 * that clearing leaves an empty string.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/pasteboard.h"

namespace platform {
namespace {

TEST(PasteboardTest, HoldsTheLastStringUntilCleared) {
  Pasteboard& pasteboard = Pasteboard::General();
  pasteboard.SetString("first");
  pasteboard.SetString("Prüfung ✓ 答案");
  EXPECT_EQ(pasteboard.GetString(), "Prüfung ✓ 答案");
  pasteboard.ClearContents();
  EXPECT_EQ(pasteboard.GetString(), "");
}

}  // namespace
}  // namespace platform
