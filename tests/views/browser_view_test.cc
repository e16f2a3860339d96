// A browser view in a Views window, with the real engine.
#include <gtest/gtest.h>

#include "engine/engine_test_util.h"
#include "include/views/cef_browser_view.h"
#include "views/views_test_support.h"

namespace views_test {
namespace {

// Serves a page of one flat colour, shows it through a browser view in a frameless window and
// samples captured pixels to prove it was drawn. Closing the browser must then take the window
// with it. The constant must match the served rgb(200,30,40), which is c8, 1e, 28 in hex.
constexpr uint32_t kPageColour = 0xc81e28;

// True when 0xAARRGGBB is the page's colour within the error of the engine's JPEG frames.
bool IsPageColour(uint32_t argb) {
  // The shifts pick blue, green and red; alpha is not compared. With green at 30, captured values
  // from 18 to 42 pass.
  for (int shift : {0, 8, 16}) {
    const int got = (argb >> shift) & 0xff;
    const int want = (kPageColour >> shift) & 0xff;
    if (std::abs(got - want) > 12)
      return false;
  }
  return true;
}

TEST(BrowserViewTest, AWindowWithABrowserViewShowsThePageAndClosesWithTheBrowser) {
  engine_test::TestServer server;
  server.AddPage("/page", "<body style='margin:0;background:rgb(200,30,40)'></body>");
  engine_test::ScopedEngine engine;
  ASSERT_TRUE(engine.initialized());
  CefRefPtr<engine_test::RecordingClient> client = new engine_test::RecordingClient();
  CefRefPtr<CefBrowserView> browser_view = CefBrowserView::CreateBrowserView(
      client, server.Url("/page"), CefBrowserSettings(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(browser_view);
  EXPECT_EQ(browser_view->AsBrowserView(), browser_view);
  EXPECT_FALSE(browser_view->GetChromeToolbar());

  CefRefPtr<TestWindowDelegate> delegate = new TestWindowDelegate(CefRect(20, 20, 320, 240));
  delegate->on_created = [&](CefRefPtr<CefWindow> window) {
    window->AddChildView(browser_view);
    window->Show();
  };
  CefRefPtr<CefWindow> window = delegate->Open();
  ASSERT_TRUE(window);
  ASSERT_TRUE(client->WaitForEvent("LoadingState stopped"));
  EXPECT_TRUE(RunUntil([&] { return IsPageColour(PixelAt(*delegate, {160, 120})); }));
  // This point is 10 pixels in from the far corner of the 320 x 240 window, so the page must fill
  // it.
  EXPECT_TRUE(RunUntil([&] { return IsPageColour(PixelAt(*delegate, {310, 230})); }));

  CefRefPtr<CefBrowser> browser = browser_view->GetBrowser();
  ASSERT_TRUE(browser);
  browser->GetHost()->CloseBrowser(true);
  // OnWindowDestroyed clears the field, so this waits for the end of a window the test itself
  // never closes.
  EXPECT_TRUE(RunUntil([&] { return !delegate->window; }));
  EXPECT_EQ(delegate->events, (std::vector<std::string>{"closing", "destroyed"}));
  EXPECT_FALSE(browser_view->GetBrowser());
}

}  // namespace
}  // namespace views_test
