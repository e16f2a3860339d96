// The real bundle with input through its window: the keyboard filter and its warning
// overlay, the built-in error page and its button, and crashed renderers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "e2e/e2e_support.h"

namespace e2e {
namespace {

using testing::ElementsAre;

constexpr uint32_t kWhite = 0xffffffff;

// Within the screencast's JPEG error of 0xRRGGBB.
bool IsNear(uint32_t argb, uint32_t rgb) {
  for (int shift : {0, 8, 16}) {
    const int got = (argb >> shift) & 0xff;
    const int want = (rgb >> shift) & 0xff;
    if (std::abs(got - want) > 12)
      return false;
  }
  return true;
}

class InputE2ETest : public testing::Test {
 protected:
  // Starts the browser with the driver on the engine's "/", which shows `page`, or on
  // `toolkit_url`.
  void Start(const std::string& page = KeyPage(), const std::string& toolkit_url = "",
             const std::vector<std::string>& arguments = {}) {
    engine_.AddPage("/", page);
    const std::string configuration =
        toolkit_url.empty() ? Configuration(engine_.Url(""))
                            : "{\"toolkitUrl\": \"" + toolkit_url + "\"}";
    browser_ = std::make_unique<Browser>(configuration);
    driver_ = std::make_unique<InputDriver>(browser_->bundle().folder());
    browser_->Start(arguments, driver_->environment());
    ASSERT_TRUE(driver_->WaitForWindow()) << browser_->Output();
    const std::string size = driver_->Command("window");
    std::sscanf(size.c_str(), "%d %d", &width_, &height_);
  }

  std::string Report(const std::string& name) {
    std::optional<std::string> value = engine_.WaitForReport(name);
    EXPECT_TRUE(value) << "no report " << name << "\n" << browser_->Output();
    return value.value_or("");
  }

  bool CenterIs(uint32_t rgb) {
    return driver_->WaitForPixel(width_ / 2, height_ / 2,
                                 [rgb](uint32_t argb) { return IsNear(argb, rgb); });
  }

  LocalServer engine_;
  LocalServer other_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<InputDriver> driver_;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(InputE2ETest, CommandShortcutsNeverReachThePageButTheEditingOnes) {
  Start();
  ASSERT_EQ(Report("shown"), "/");
  for (const char* keys : {"Ctrl+W", "Ctrl+R", "Ctrl+C", "x"})
    EXPECT_EQ(driver_->Command(std::string("key ") + keys), "ok") << keys;
  EXPECT_EQ(Report("keys"), "c x");
  EXPECT_THAT(engine_.Reports("shown"), ElementsAre("/"));
  EXPECT_TRUE(driver_->Send("key Ctrl+Q"));
  EXPECT_EQ(browser_->WaitForExit(), 0) << browser_->Output();
}

// Leaves "/" at once for "/keys", so that there is a page to go back to; reports what it is
// shown, its keys (at "x"), and, in the page that stays, its size changes and its being
// hidden (the page it leaves is hidden as it goes).
std::string HistoryKeyPage() {
  return KeyPage() + R"html(<script>
if (location.pathname === '/' && !sessionStorage.getItem('left')) {
  sessionStorage.setItem('left', '1');
  location.href = '/keys';
} else {
  addEventListener('resize', function () { report('resized', innerWidth + 'x' + innerHeight); });
  document.addEventListener('visibilitychange', function () {
    report('visibility', document.visibilityState);
  });
}
</script>)html";
}

TEST_F(InputE2ETest, EnginesOwnShortcutsNeverActAndThePageStillGetsTheKeys) {
  engine_.AddPage("/keys", HistoryKeyPage());
  Start(HistoryKeyPage());
  ASSERT_EQ(Report("shown"), "/keys");
  // Close the window, help, find, reload, focus the toolbar, caret browsing, the menu, full
  // screen, developer tools, back, home, view source, bookmarks, zoom.
  const std::vector<std::string> keys = {"Alt+F4", "F1", "F3", "F5", "F6", "F7", "F10", "F11",
                                         "F12", "Alt+Left", "Alt+Home", "Ctrl+U", "Ctrl+B",
                                         "Ctrl+0", "x"};
  for (const std::string& key : keys)
    EXPECT_EQ(driver_->Command("key " + key), "ok") << key;
  EXPECT_EQ(Report("keys"), "f4 f1 f3 f5 f6 f7 f10 f11 f12 arrowleft home u b 0 x");
  EXPECT_THAT(engine_.Reports("shown"), ElementsAre("/keys"));
  EXPECT_TRUE(engine_.Reports("resized").empty());
  EXPECT_TRUE(engine_.Reports("visibility").empty());
  EXPECT_FALSE(browser_->WaitForExit(std::chrono::seconds(0)));
  EXPECT_TRUE(driver_->Send("key Ctrl+Q"));
  EXPECT_EQ(browser_->WaitForExit(), 0) << browser_->Output();
}

TEST_F(InputE2ETest, ScreenCaptureShortcutCoversTheWindowWhiteUntilEscape) {
  Start();
  ASSERT_EQ(Report("shown"), "/");
  ASSERT_TRUE(CenterIs(0xc81e28)) << browser_->Output();
  EXPECT_EQ(driver_->Command("key Ctrl+Shift+3"), "ok");
  EXPECT_TRUE(driver_->WaitForPixel(width_ / 2, height_ / 2,
                                    [](uint32_t argb) { return argb == kWhite; }));
  EXPECT_TRUE(driver_->WaitForPixel(3, 3, [](uint32_t argb) { return argb == kWhite; }));
  EXPECT_EQ(driver_->Command("key Esc"), "ok");
  EXPECT_TRUE(CenterIs(0xc81e28));
}

TEST_F(InputE2ETest, UnresolvableLoaderShowsTheErrorPageWhoseButtonQuits) {
  Start(KeyPage(), "http://vek-loader.invalid/");
  // The error page's grey background around its box.
  EXPECT_TRUE(driver_->WaitForPixel(3, height_ - 3,
                                    [](uint32_t argb) { return IsNear(argb, 0xeeeeee); }))
      << browser_->Output();
  // Its only focusable element is the OK button.
  EXPECT_EQ(driver_->Command("key Tab"), "ok");
  // The button quits the browser, maybe before the driver answers.
  EXPECT_TRUE(driver_->Send("key Return"));
  EXPECT_EQ(browser_->WaitForExit(), 0) << browser_->Output();
}

TEST_F(InputE2ETest, OfflineSwitchKeepsEveryDocumentFromTheNetwork) {
  Start(KeyPage(), "", {"--offline"});
  EXPECT_TRUE(driver_->WaitForPixel(3, height_ - 3,
                                    [](uint32_t argb) { return IsNear(argb, 0xeeeeee); }))
      << browser_->Output();
  EXPECT_TRUE(engine_.Requests().empty());
}

TEST_F(InputE2ETest, ALinkOpenedInANewTabOpensAWindowOnTheStartURL) {
  const std::string link_page =
      "<body style='margin:0'><a id='link' href='" + other_.Url("/target.html") +
      "' style='display:block;height:100vh;background:rgb(200,30,40)'>link</a><script>"
      "fetch('/report?name=shown&value=' + location.pathname);</script></body>";
  Start(link_page);
  ASSERT_EQ(Report("shown"), "/");
  ASSERT_TRUE(CenterIs(0xc81e28));
  EXPECT_EQ(driver_->Command("click " + std::to_string(width_ / 2) + " " +
                             std::to_string(height_ / 2) + " 2"),
            "ok");
  // The new window's browser shows the start URL, not the link's target.
  EXPECT_THAT(engine_.WaitForReports("shown", 2), ElementsAre("/", "/")) << browser_->Output();
  EXPECT_TRUE(other_.Requests().empty());
}

TEST_F(InputE2ETest, ADroppedLinkOrFileLoadsInTheWindowAndItsTextGoesIntoAField) {
  // A field over the window's upper half; the lower half is the page itself.
  const std::string page = KeyPage() + R"html(<script>
var field = document.getElementById('field');
field.style.cssText = 'position:fixed;left:0;top:0;width:100%;height:50%';
field.addEventListener('input', function () { report('field', field.value); });
</script>)html";
  engine_.AddPage("/above", page);
  engine_.AddPage("/below", page);
  Start(page);
  ASSERT_EQ(Report("shown"), "/");
  const std::string x = std::to_string(width_ / 2);
  // Copy only, as another program offers it: the handler lets both in. Into the field only
  // the text goes.
  EXPECT_EQ(driver_->Command("drop " + x + " " + std::to_string(height_ * 3 / 4) + " 1 " +
                             engine_.Url("/above") + " dropped words"),
            "accepted");
  EXPECT_EQ(Report("field"), "dropped words");
  EXPECT_EQ(driver_->Command("drop " + x + " " + std::to_string(height_ / 4) + " 1 " +
                             engine_.Url("/below")),
            "accepted");
  EXPECT_THAT(engine_.WaitForReports("shown", 2), ElementsAre("/", "/below"))
      << browser_->Output();
  // A file, like a link, loads in this window, not in a window of its own.
  const std::string file = testing::TempDir() + "/dropped-" + std::to_string(getpid()) + ".html";
  std::ofstream(file) << "<script>fetch('" << engine_.Url("/report?name=shown&value=file")
                      << "', {mode: 'no-cors'});</script>";
  EXPECT_EQ(driver_->Command("drop " + x + " " + std::to_string(height_ / 4) + " 1 " + file),
            "accepted");
  EXPECT_THAT(engine_.WaitForReports("shown", 3), ElementsAre("/", "/below", "file"))
      << browser_->Output();
  std::filesystem::remove(file);
}

TEST_F(InputE2ETest, CrashedRendererShowsTheErrorPageUnderTheStartURLElseReloadsIt) {
  Start();
  ASSERT_EQ(Report("shown"), "/");
  ASSERT_TRUE(CenterIs(0xc81e28));
  ASSERT_GT(browser_->SignalRenderers(SIGKILL), 0);
  EXPECT_TRUE(driver_->WaitForPixel(3, height_ - 3,
                                    [](uint32_t argb) { return IsNear(argb, 0xeeeeee); }))
      << browser_->Output();

  // A page that is not under the start URL: the start URL loads again.
  other_.AddPage("/elsewhere", "<body style='background:rgb(20,160,60)'></body>");
  browser_.reset();
  Start(KeyPage() + "<script>addEventListener('pageshow', function () {"
                    "if (!sessionStorage.getItem('left')) {"
                    "sessionStorage.setItem('left', '1');"
                    "location.href = '" + other_.Url("/elsewhere") + "';}});</script>");
  ASSERT_TRUE(CenterIs(0x14a03c)) << browser_->Output();
  ASSERT_GT(browser_->SignalRenderers(SIGKILL), 0);
  EXPECT_TRUE(CenterIs(0xc81e28)) << browser_->Output();
}

}  // namespace
}  // namespace e2e
