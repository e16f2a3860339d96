#include "libcef/view/display_impl.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace cef_internal {
namespace {

bool operator==(const CefRect& a, const CefRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A 1000 x 800 primary screen with a 30-point panel at its top, and a 1200 x 900 screen at
// scale 2 to its right whose bottom lines up with the primary's (origin bottom left).
std::vector<CefRefPtr<CefDisplay>> TwoDisplays() {
  const platform::Screen primary("primary", {0, 0, 1000, 800}, {0, 0, 1000, 770}, 1);
  const platform::Screen right("right", {1000, 0, 1200, 900}, {1000, 0, 1200, 900}, 2);
  return {MakeDisplay(primary, primary.Frame()), MakeDisplay(right, primary.Frame())};
}

TEST(DisplayTest, ScreensAreInTopLeftCoordinatesOfThePrimaryScreen) {
  const std::vector<CefRefPtr<CefDisplay>> displays = TwoDisplays();
  EXPECT_TRUE(displays[0]->GetBounds() == CefRect(0, 0, 1000, 800));
  EXPECT_TRUE(displays[0]->GetWorkArea() == CefRect(0, 30, 1000, 770));
  EXPECT_EQ(displays[0]->GetDeviceScaleFactor(), 1);
  EXPECT_TRUE(displays[1]->GetBounds() == CefRect(1000, -100, 1200, 900));
  EXPECT_EQ(displays[1]->GetDeviceScaleFactor(), 2);
  EXPECT_NE(displays[0]->GetID(), displays[1]->GetID());
}

TEST(DisplayTest, TheMatchingDisplayIsTheOneOverlappedMostElseTheNearest) {
  const std::vector<CefRefPtr<CefDisplay>> displays = TwoDisplays();
  const struct {
    CefRect bounds;
    bool pixels;
    int expected;
  } kCases[] = {
      {{100, 100, 300, 200}, false, 0},
      {{900, 100, 300, 200}, false, 1},   // mostly on the right screen
      {{950, 100, 80, 200}, false, 0},    // mostly on the primary
      {{2400, 100, 100, 100}, false, 1},  // off every screen, nearest to the right one
      {{-500, 300, 100, 100}, false, 0},
      // In pixels it is (1050, 50, 500, 200) on the right screen's scale of 2.
      {{2100, 100, 1000, 400}, true, 1},
  };
  for (const auto& c : kCases) {
    CefRefPtr<CefDisplay> display = BestDisplayFor(displays, c.bounds, c.pixels);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->GetID(), displays[c.expected]->GetID()) << c.bounds.x << "," << c.bounds.y;
  }
  EXPECT_FALSE(BestDisplayFor({}, {0, 0, 10, 10}, false));
}

TEST(DisplayTest, ThePrimaryDisplayIsThePlatformsMainScreen) {
  const std::optional<platform::Screen> main = platform::Screen::Main();
  ASSERT_TRUE(main);
  CefRefPtr<CefDisplay> primary = PrimaryDisplay();
  ASSERT_TRUE(primary);
  EXPECT_EQ(primary->GetBounds().width, static_cast<int>(main->Frame().width));
  EXPECT_EQ(primary->GetBounds().x, 0);
  EXPECT_EQ(primary->GetBounds().y, 0);
  std::vector<CefRefPtr<CefDisplay>> all;
  AllDisplays(all);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front()->GetID(), primary->GetID());
  CefRefPtr<CefDisplay> matching = DisplayMatchingBounds({10, 10, 50, 50}, false);
  ASSERT_TRUE(matching);
  EXPECT_EQ(matching->GetID(), primary->GetID());
}

}  // namespace
}  // namespace cef_internal
