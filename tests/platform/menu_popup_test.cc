// Pop-up menus at a point of the screen.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/menu.h"
#include "platform/run_loop.h"
#include "platform/test_input.h"

namespace platform {
namespace {

// Opens the same menu once per anchor, reads back its frame, items and pixels, and dismisses it
// before the next round.
TEST(MenuPopUpTest, APopUpPutsItsAnchorAtTheScreenPointAndShowsItsColoursAndShortcuts) {
  Menu menu("");
  menu.AddItemWithTitle("Open", nullptr, "o")->SetKeyEquivalentModifierMask(
      kEventModifierFlagOption);
  menu.AddItemWithTitle("Close", nullptr, "");
  menu.SetColors({.text = Color::White(), .background = Color{1, 0, 0, 1}});
  const Point at{300, 300};
  // Screen y grows upwards here, so a top corner is at MaxY() and a bottom one at y.
  const struct {
    MenuAnchor anchor;
    Point (*corner)(const Rect& frame);
  } cases[] = {
      {MenuAnchor::kTopLeft, [](const Rect& f) { return Point{f.x, f.MaxY()}; }},
      {MenuAnchor::kTopRight, [](const Rect& f) { return Point{f.MaxX(), f.MaxY()}; }},
      {MenuAnchor::kBottomCenter,
       [](const Rect& f) { return Point{f.x + std::floor(f.width / 2), f.y}; }},
  };
  for (const auto& test : cases) {
    int closed = 0;
    menu.PopUpAtScreenPoint(at, test.anchor, [&] { ++closed; });
    const Rect frame = testing::PopUpMenuFrame();
    ASSERT_FALSE(frame.IsEmpty());
    const Point corner = test.corner(frame);
    EXPECT_NEAR(corner.x, at.x, 1);
    EXPECT_NEAR(corner.y, at.y, 1);
    EXPECT_EQ(testing::PopUpMenuItems(), (std::vector<std::string>{"Open\tAlt+O", "Close"}));
    const Image shown = testing::CapturePopUpMenu();
    const uint32_t background = shown.PixelAt(shown.Width() - 4, shown.Height() / 2);
    // The bounds leave room for small deviations from the pure red that was set: 0xff0000 passes,
    // as does 0xf01010.
    EXPECT_TRUE((background >> 16 & 0xFF) > 0xE0 && (background >> 8 & 0xFF) < 0x30 &&
                (background & 0xFF) < 0x30)
        << std::hex << background;
    ASSERT_TRUE(testing::DismissPopUpMenu());
    // The close callback may need the loop to run, so this waits up to 100 turns of 0.01 seconds.
    // The callback writes to this round's `closed`, so it should have run before the round ends.
    for (int turn = 0; turn < 100 && closed == 0; ++turn)
      RunLoop::RunOnce(0.01);
    EXPECT_EQ(closed, 1);
  }
}

}  // namespace
}  // namespace platform
