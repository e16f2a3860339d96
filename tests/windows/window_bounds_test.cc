/*
 * Checks the geometry and start-up state of windows. Rectangles given from the top left are fitted
 * into the work area and turned into the platform's bottom-left coordinates, and a shown window's
 * frame is turned back the other way. The remaining tests cover the show state, which comes from a
 * command line switch given through the fixture's constructor, so each switch value needs its own
 * fixture class.
 */
#include <gtest/gtest.h>

#include <optional>

#include "browser/prefs.h"
#include "browser/root_window_mac_bounds.h"
#include "browser/work_area.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "tests/windows/window_test_support.h"

namespace {

using client::GetNSBoundsInDisplay;
using client::GetWindowBoundsInScreen;

// The length is cut to the area first and the start is moved afterwards. For 1000 + 800 in 0 to
// 1440 the end is 360 too far, so the start becomes 640.
TEST(WorkAreaTest, SpansShrinkAndMoveIntoTheArea) {
  const struct {
    int start, length, area_start, area_length;
    int expected_start, expected_length;
  } cases[] = {
      {-50, 5000, 0, 1440, 0, 1440},   // wider than the area, left of it
      {20, 300, 25, 875, 25, 300},     // starts before the area
      {100, 800, 0, 1440, 100, 800},   // inside
      {1000, 800, 0, 1440, 640, 800},  // reaches past the end
      {640, 800, 0, 1440, 640, 800},   // ends on the area's end
  };
  for (const auto& c : cases) {
    // The function changes both arguments in place; the copies leave the case's input intact for
    // the failure message.
    int start = c.start;
    int length = c.length;
    client::ConstrainSpanToArea(start, length, c.area_start, c.area_length);
    EXPECT_EQ(start, c.expected_start) << c.start << "+" << c.length;
    EXPECT_EQ(length, c.expected_length) << c.start << "+" << c.length;
  }
}

class WindowBoundsTest : public WindowTest {
 protected:
  WindowBoundsTest() : screen_(*platform::Screen::Main()) {}

  const platform::Screen screen_;
};

TEST_F(WindowBoundsTest, TopLeftBoundsBecomeBottomLeftRectanglesInsideTheWorkArea) {
  const platform::Rect work = screen_.VisibleFrame();
  const double height = screen_.Frame().height;
  // The strip between the screen's top and the work area, since platform y grows upwards. With a
  // screen 900 high and a work area ending at 875 it is 25, and a window 50 high placed 20 below
  // it gets y = 900 - 25 - 20 - 50 = 805.
  const int work_top = int(height - work.MaxY());
  const struct {
    CefRect bounds;
    platform::Rect expected;
  } cases[] = {
      // Inside: y counts down from the top.
      {CefRect(int(work.x) + 10, work_top + 20, 100, 50),
       {work.x + 10, height - work_top - 20 - 50, 100, 50}},
      // Larger than the work area and off its top left: the work area itself.
      {CefRect(int(work.x) - 50, work_top - 30, int(work.width) + 100, int(work.height) + 80),
       work},
      // Past the right edge: moved left to end on it.
      {CefRect(int(work.MaxX()) - 10, work_top + 20, 100, 50),
       {work.MaxX() - 100, height - work_top - 20 - 50, 100, 50}},
  };
  for (const auto& c : cases) {
    for (const bool is_content : {false, true}) {
      const client::NSWindowBounds result = GetNSBoundsInDisplay(c.bounds, is_content, nullptr);
      EXPECT_EQ(result.frame, c.expected) << c.bounds.x << "," << c.bounds.y;
      // A window not made yet has no decorations.
      EXPECT_EQ(result.content, c.expected);
    }
  }
}

TEST_F(WindowBoundsTest, WindowBoundsInScreenOnlyWhileNormallyShown) {
  std::shared_ptr<platform::Window> window =
      platform::Window::Create({10, 20, 200, 100}, platform::kWindowStyleMaskBorderless);
  window->OrderFront();
  // The distance from the top is the screen height less the window's y and height, 20 + 100.
  EXPECT_EQ(GetWindowBoundsInScreen(*window),
            CefRect(10, int(screen_.Frame().height) - 120, 200, 100));

  // A frame that fills the whole screen does not count as normal bounds.
  window->SetFrame(screen_.Frame(), true);
  EXPECT_EQ(GetWindowBoundsInScreen(*window), std::nullopt);

  // The ordinary frame is put back first, so that only the miniaturized state can cause the empty
  // result. Deminiaturize does the same for the zoom check.
  window->SetFrame({10, 20, 200, 100}, true);
  window->PerformMiniaturize();
  EXPECT_EQ(GetWindowBoundsInScreen(*window), std::nullopt);
  window->Deminiaturize();
  window->PerformZoom();
  EXPECT_EQ(GetWindowBoundsInScreen(*window), std::nullopt);
  window->Close();
}

TEST_F(WindowBoundsTest, RestorePreferencesAreRefusedSoOnlyTheSwitchDecides) {
  cef_show_state_t state = CEF_SHOW_STATE_NORMAL;
  std::optional<CefRect> bounds;
  EXPECT_FALSE(client::prefs::LoadWindowRestorePreferences(state, bounds));
  // A refused load leaves both output arguments as the caller set them.
  EXPECT_EQ(state, CEF_SHOW_STATE_NORMAL);
  EXPECT_EQ(bounds, std::nullopt);
  EXPECT_FALSE(client::prefs::SaveWindowRestorePreferences(CEF_SHOW_STATE_MINIMIZED,
                                                           CefRect(1, 2, 3, 4)));
}

class InitialShowStateTest : public WindowTest {
 protected:
  InitialShowStateTest() : WindowTest({"--initial-show-state=MaXimized"}) {}
};

TEST_F(InitialShowStateTest, SwitchNamesTheShowStateInAnyCaseAndLeavesTheBounds) {
  cef_show_state_t state = CEF_SHOW_STATE_NORMAL;
  // The bounds start out filled, which shows that the switch neither clears nor replaces them.
  std::optional<CefRect> bounds = CefRect(1, 2, 3, 4);
  EXPECT_TRUE(client::prefs::LoadWindowRestorePreferences(state, bounds));
  EXPECT_EQ(state, CEF_SHOW_STATE_MAXIMIZED);
  EXPECT_EQ(bounds, CefRect(1, 2, 3, 4));
}

class UnknownShowStateTest : public WindowTest {
 protected:
  UnknownShowStateTest() : WindowTest({"--initial-show-state=sideways"}) {}
};

// A name that matches no state acts like an absent switch: the load returns false and the state is
// untouched.
TEST_F(UnknownShowStateTest, UnknownNameFallsBackToTheRefusedPreference) {
  cef_show_state_t state = CEF_SHOW_STATE_NORMAL;
  std::optional<CefRect> bounds;
  EXPECT_FALSE(client::prefs::LoadWindowRestorePreferences(state, bounds));
  EXPECT_EQ(state, CEF_SHOW_STATE_NORMAL);
}

}  // namespace
