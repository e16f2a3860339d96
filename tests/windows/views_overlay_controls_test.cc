// The overlay controls of a frameless Views window, on a real window of the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/views_overlay_controls.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_textfield.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "tests/windows/window_test_support.h"
#include "views/views_test_support.h"

namespace {

// A menu button has to be given a delegate, but no test here opens the menu, so both callbacks
// stay empty.
class NoMenu : public CefMenuButtonDelegate {
 public:
  void OnButtonPressed(CefRefPtr<CefButton> button) override {}
  void OnMenuButtonPressed(CefRefPtr<CefMenuButton> menu_button, const CefPoint& screen_point,
                           CefRefPtr<CefMenuButtonPressedLock> button_pressed_lock) override {}

 private:
  IMPLEMENT_REFCOUNTING(NoMenu);
};

// The background colour is black, as for the colour tests in this program (the colours are
// read once, by the first control that joins a window).
class ViewsOverlayControlsTest : public WindowTest {
 protected:
  ViewsOverlayControlsTest() : WindowTest({"--background-color=black"}) {}

  // A frameless window 500 x 300 with overlay controls (window buttons on) over a panel.
  void Open(bool use_bottom_controls) {
    controls_ = new client::ViewsOverlayControls(true, use_bottom_controls);
    // The controls can only join an existing window, so they are initialised in the creation
    // callback. The panel is added first, and the window is shown once everything is in place.
    delegate_->on_created = [this](CefRefPtr<CefWindow> window) {
      window->AddChildView(views_test::SizedPanel({10, 10}));
      controls_->Initialize(window, menu_button_, location_bar_, false);
      window->Show();
    };
    window_ = delegate_->Open();
    // The window may become visible only after Open has returned, so the loop runs until it does;
    // the controls are laid out after that.
    ASSERT_TRUE(RunUntil([&] { return window_->IsVisible(); }));
    controls_->UpdateControls();
  }

  // The controls leave the window before it closes. The wait lets the closing finish within this
  // test; if the test has closed the window itself, the condition already holds.
  void TearDown() override {
    controls_->Destroy();
    window_->Close();
    EXPECT_TRUE(RunUntil([&] { return !delegate_->window; }));
  }

  platform::Window& platform_window() { return *views_test::PlatformWindowOf(*delegate_); }

  CefRefPtr<views_test::TestWindowDelegate> delegate_ =
      new views_test::TestWindowDelegate(CefRect(30, 30, 500, 300));
  CefRefPtr<CefMenuButton> menu_button_ = CefMenuButton::CreateMenuButton(new NoMenu(), "Menu");
  CefRefPtr<CefTextfield> location_bar_ = CefTextfield::CreateTextfield(nullptr);
  scoped_refptr<client::ViewsOverlayControls> controls_;
  CefRefPtr<CefWindow> window_;
};

TEST_F(ViewsOverlayControlsTest, TheLocationBarShowsBetweenItsMarginsFrom400Wide) {
  Open(false);
  const int height = menu_button_->GetBounds().height;
  // 100 is kept free on each side, so 500 - 100 - 100 leaves 300 for the bar.
  EXPECT_EQ(location_bar_->GetBounds(), CefRect(100, 4, 300, height));
  EXPECT_TRUE(location_bar_->IsVisible());
  // At 400 the bar still has 200, at 399 only 199, and it is hidden. The shown case comes last
  // because the checks below need the bar visible at width 400.
  for (const auto& [width, shown] : {std::pair{399, false}, std::pair{400, true}}) {
    window_->SetSize(CefSize(width, 300));
    controls_->UpdateControls();
    EXPECT_EQ(location_bar_->IsVisible(), shown) << width;
  }
  EXPECT_EQ(location_bar_->GetBounds(), CefRect(100, 4, 200, height));
  // The menu button keeps to the right edge with a margin of 4, so it ends at 396.
  EXPECT_EQ(menu_button_->GetBounds().x + menu_button_->GetBounds().width, 400 - 4);

  std::vector<CefDraggableRegion> regions;
  controls_->UpdateDraggableRegions(regions);
  ASSERT_EQ(regions.size(), 3u);
  // The menu button and the location bar hold the last two places, in this order.
  EXPECT_EQ(regions[1].bounds, menu_button_->GetBounds());
  EXPECT_EQ(regions[2].bounds, location_bar_->GetBounds());
  // Areas marked as not draggable leave clicks to the controls instead of moving the window.
  for (const CefDraggableRegion& region : regions)
    EXPECT_FALSE(region.draggable);
}

TEST_F(ViewsOverlayControlsTest, BottomControlsSitAtTheBottomEdge) {
  Open(true);
  const CefRect menu = menu_button_->GetBounds();
  // The margin of 4 is now measured from the bottom, so the menu button ends at 296.
  EXPECT_EQ(menu.y + menu.height, 300 - 4);
  // The bar is as high as the menu button, so both share the same top; a height of 26 would put it
  // at 270.
  EXPECT_EQ(location_bar_->GetBounds().y, 300 - menu.height - 4);
}

TEST_F(ViewsOverlayControlsTest, TheMaximizeButtonShowsTheWindowsStateAndTheOthersAct) {
  Open(false);
  // The order is that of the window's buttons, so index 1 below is the maximize button.
  EXPECT_EQ(platform::testing::ButtonTitles(platform_window()),
            (std::vector<std::string>{"X", "o", "-", "Menu"}));
  ASSERT_TRUE(platform::testing::ClickButton(platform_window(), "o"));
  EXPECT_TRUE(window_->IsMaximized());
  EXPECT_EQ(platform::testing::ButtonTitles(platform_window())[1], "O");

  // Restored by other means: the label follows at the next layout of the controls.
  window_->Restore();
  // Restoring alone does not touch the label; it is read afresh only when the controls are laid
  // out.
  EXPECT_EQ(platform::testing::ButtonTitles(platform_window())[1], "O");
  controls_->UpdateControls();
  EXPECT_EQ(platform::testing::ButtonTitles(platform_window())[1], "o");

  ASSERT_TRUE(platform::testing::ClickButton(platform_window(), "-"));
  EXPECT_TRUE(window_->IsMinimized());
  // Brings the window back from its minimized state before the close button is clicked.
  window_->Restore();
  ASSERT_TRUE(platform::testing::ClickButton(platform_window(), "X"));
  EXPECT_TRUE(RunUntil([&] { return !delegate_->window; }));
  // The whole list is compared, so a repeated or missing event fails as well as a wrong order.
  EXPECT_EQ(delegate_->events, (std::vector<std::string>{"closing", "destroyed"}));
}

}  // namespace
