/*
 * Asks the public CefDisplay functions about whatever screens the platform reports, so it needs a
 * machine with a display. The rectangle near the origin is expected to lie on the primary screen.
 */
#include <vector>

#include <gtest/gtest.h>

#include "include/cef_display.h"

namespace {

TEST(DisplayApiTest, TheFrameworkAnswersWithThePlatformsScreens) {
  CefRefPtr<CefDisplay> primary = CefDisplay::GetPrimaryDisplay();
  ASSERT_TRUE(primary);
  EXPECT_GT(primary->GetBounds().width, 0);
  EXPECT_GT(primary->GetDeviceScaleFactor(), 0);
  CefRefPtr<CefDisplay> matching =
      CefDisplay::GetDisplayMatchingBounds(CefRect(10, 10, 100, 100), false);
  ASSERT_TRUE(matching);
  EXPECT_EQ(matching->GetID(), primary->GetID());
  std::vector<CefRefPtr<CefDisplay>> displays;
  CefDisplay::GetAllDisplays(displays);
  EXPECT_FALSE(displays.empty());
}

}  // namespace
