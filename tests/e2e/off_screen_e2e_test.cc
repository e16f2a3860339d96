// The real bundle started with off-screen rendering on, on an X server of its own: the kiosk
// window shows the page, keeps the allowed list and ends with Control-Q.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/x_server.h"

namespace e2e {
namespace {

using testing::IsEmpty;

bool IsPageGreen(uint32_t rgb) {
  return (rgb >> 16) < 32 && std::abs(int(rgb >> 8 & 0xff) - 160) < 16 && (rgb & 0xff) < 32;
}

TEST(OffScreenE2ETest, TheKioskShowsThePageRefusesANavigationAndQuits) {
  x11_test::XServer x;
  ASSERT_FALSE(x.display().empty());
  LocalServer engine;
  LocalServer other;
  engine.AddPage("/", EnginePage(R"(
document.body.style = 'margin:0;background:rgb(0,160,0)';
addEventListener('hashchange', function () { report('main', location.hash); });
addEventListener('pageshow', function () {
  if (location.hash) return;
  settings({ValidURLPrefix: [location.origin + '/']}, function () {
    location.href = ')" + other.Url("") + R"(/elsewhere.html';
  });
});
)"));
  Browser browser(Configuration(engine.Url("")));
  browser.Start({"--off-screen-rendering-enabled"},
                {"DISPLAY=" + x.display(), "QT_QPA_PLATFORM=xcb"});

  EXPECT_EQ(engine.WaitForReport("main"), "#network-error/client_bad_url") << browser.Output();
  EXPECT_THAT(other.Requests(), IsEmpty());
  EXPECT_TRUE(Eventually([&] { return IsPageGreen(x.Pixel(512, 384)); })) << browser.Output();

  x.Run("xdotool key ctrl+q");
  EXPECT_EQ(browser.WaitForExit(), 0) << browser.Output();
}

}  // namespace
}  // namespace e2e
