// The kiosk window on a real X server (Xvfb), bare and with a window manager (openbox): it
// holds the keyboard grab, stays above another program's window, refuses the window system's
// close requests, and the keys the window manager and the engine would act on change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/x_server.h"

namespace e2e {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using x11_test::Child;
using x11_test::XServer;

bool IsKioskRed(uint32_t rgb) {
  return std::abs(int(rgb >> 16) - 200) < 16 && std::abs(int(rgb >> 8 & 0xff) - 30) < 16 &&
         std::abs(int(rgb & 0xff) - 40) < 16;
}

class KioskX11Test : public testing::TestWithParam<bool> {};

TEST_P(KioskX11Test, GrabbedKioskStaysAboveRefusesCloseRequestsAndIgnoresTheShortcuts) {
  const bool window_manager = GetParam();
  XServer x;
  ASSERT_FALSE(x.display().empty());
  std::unique_ptr<Child> openbox;
  if (window_manager) {
    openbox = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"},
                                      x.display());
    ASSERT_TRUE(Eventually(
        [&] { return !x.Run("xprop -root _NET_SUPPORTING_WM_CHECK | grep window").empty(); }));
  }
  // Another program's window, as large as the screen, behind which the kiosk starts.
  Child other({"xmessage", "-geometry", "1024x768+0+0", "-bg", "green", "other"}, x.display());
  ASSERT_TRUE(Eventually([&] { return !x.Run("xdotool search --class xmessage").empty(); }));

  LocalServer engine;
  engine.AddPage("/", KeyPage());
  Browser browser(Configuration(engine.Url("")));
  browser.Start({}, {"DISPLAY=" + x.display(), "QT_QPA_PLATFORM=xcb"});
  ASSERT_EQ(engine.WaitForReport("shown"), "/") << browser.Output();
  ASSERT_TRUE(Eventually([&] {
    return browser.Output().find("Keyboard grabbed for the kiosk window") != std::string::npos;
  })) << browser.Output();
  EXPECT_THAT(browser.Output(), testing::Not(HasSubstr("Could not grab keyboard")));
  ASSERT_TRUE(Eventually([&] { return IsKioskRed(x.Pixel(512, 384)); }));

  x.Run("xdotool key alt+Tab alt+F4 F5 F11 F12 x");
  ASSERT_THAT(engine.WaitForReports("keys", 1),
              ElementsAre(HasSubstr("tab alt f4 f5 f11 f12 x")))
      << browser.Output();
  if (window_manager) {
    // The window manager's close request, then a change that it makes only after handling
    // it, so that the request reached the browser before the next key.
    x.Run("wmctrl -i -c $(xdotool search --class 'VEK TESSARY' | tail -1); wmctrl -n 3");
    ASSERT_TRUE(Eventually([&] {
      return x.Run("xprop -root _NET_NUMBER_OF_DESKTOPS").find("= 3") != std::string::npos;
    }));
    x.Run("xdotool key x");
    ASSERT_EQ(engine.WaitForReports("keys", 2).size(), 2u) << browser.Output();
  }
  EXPECT_TRUE(IsKioskRed(x.Pixel(512, 384)));
  EXPECT_THAT(engine.Reports("shown"), ElementsAre("/"));
  EXPECT_FALSE(browser.WaitForExit(std::chrono::seconds(0))) << browser.Output();

  x.Run("xdotool key ctrl+q");
  EXPECT_EQ(browser.WaitForExit(), 0) << browser.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, KioskX11Test, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Openbox" : "BareXvfb";
                         });

}  // namespace
}  // namespace e2e
