// Browser views as the product gets them: through CefBrowserHost::CreateBrowser with the real
// engine.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine_test_util.h"
#include "include/cef_keyboard_handler.h"
#include "include/cef_render_handler.h"
#include "platform/image.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"
#include "view/view_test_support.h"

namespace engine_test {
namespace {

// The page's background as one number: 200 is c8, 30 is 1e and 40 is 28.
constexpr uint32_t kPageColour = 0xc81e28;
// The title starts as "keys:" and grows by each key the page receives, so the client's title
// events tell which keys got through.
constexpr char kPage[] =
    "<title>keys:</title><body style='margin:0;background:rgb(200,30,40)'><script>"
    "addEventListener('keydown',e=>document.title+=e.key)</script></body>";

// Swallows 'x'; paints a 300 x 200 windowless view into `last_frame`.
class ViewClient : public RecordingClient, public CefKeyboardHandler, public CefRenderHandler {
 public:
  CefRefPtr<CefKeyboardHandler> GetKeyboardHandler() override { return this; }
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return this; }

  // Returning true tells the engine that the key is dealt with, so it does not go on to the page.
  bool OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                     CefEventHandle os_event, bool* is_keyboard_shortcut) override {
    return event.character == u'x';
  }

  // The size differs from the 400 x 300 window, so a frame of 300 x 200 shows that the engine
  // asked here.
  void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override {
    rect = CefRect(0, 0, 300, 200);
  }
  void OnPaint(CefRefPtr<CefBrowser> browser, cef_paint_element_type_t type,
               const RectList& dirty_rects, const void* buffer, int width,
               int height) override {
    // Rows follow one another without padding at four bytes a pixel, so a row of the 300 pixel
    // frame takes 1200 bytes.
    last_frame = platform::Image(width, height, width * 4, static_cast<const uint8_t*>(buffer));
  }

  platform::Image last_frame;
};

CefKeyEvent KeyOf(char16_t character, int native_key_code, cef_key_event_type_t type) {
  CefKeyEvent event;
  event.type = type;
  event.character = event.unmodified_character = character;
  event.native_key_code = native_key_code;
  return event;
}

class BrowserApiTest : public testing::Test {
 protected:
  BrowserApiTest() { server_.AddPage("/page", kPage); }

  CefRefPtr<CefBrowser> Create(const CefWindowInfo& window_info) {
    // The browser exists when this call returns, but its page is still to be loaded. Waiting for
    // the end of loading ensures that the page's key listener is in place before a test sends
    // keys.
    CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
        window_info, client_, server_.Url("/page"), CefBrowserSettings(), nullptr, nullptr);
    EXPECT_TRUE(browser);
    EXPECT_TRUE(RunUntil([&] { return client_->HasEvent("LoadingState stopped"); }));
    return browser;
  }

  // Members are destroyed in reverse order: the client reference goes first, then the engine, and
  // the server last, so the engine does not outlive the server it loads from.
  TestServer server_;
  ScopedEngine engine_;
  CefRefPtr<ViewClient> client_ = new ViewClient();
};

TEST_F(BrowserApiTest, AChildBrowserShowsItsPageInTheParentAndFiltersItsKeys) {
  ASSERT_TRUE(engine_.initialized());
  auto window = platform::Window::Create({0, 0, 400, 300}, platform::kWindowStyleMaskBorderless);
  window->MakeKeyAndOrderFront();
  CefWindowInfo window_info;
  window_info.SetAsChild(window->ContentView(), CefRect(0, 0, 400, 300));
  CefRefPtr<CefBrowser> browser = Create(window_info);
  ASSERT_TRUE(browser);
  auto* view = static_cast<platform::View*>(browser->GetHost()->GetWindowHandle());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->Superview(), window->ContentView());
  // Painting happens some time after loading, so the middle of the window is captured again until
  // it has the page's colour.
  EXPECT_TRUE(RunUntil([&] {
    return cef_internal::testing::IsNearColour(
        platform::testing::CaptureWindow(*window).PixelAt(200, 150), kPageColour);
  }));

  browser->GetHost()->SetFocus(true);
  for (const char* keys : {"x", "y"})
    platform::testing::SendKey(*window, keys);
  // "x" is sent first, so once "y" has arrived a passed "x" would have shown already. It would
  // also have made the title "keys:xy" and this wait would fail.
  EXPECT_TRUE(RunUntil([&] { return client_->HasEvent("Title keys:y"); }));
  EXPECT_FALSE(client_->HasEvent("Title keys:x"));
  CloseAll(client_);
  window->Close();
}

TEST_F(BrowserApiTest, AWindowlessBrowserPaintsThroughItsRenderHandlerAndTakesSentKeys) {
  ASSERT_TRUE(engine_.initialized());
  auto window = platform::Window::Create({0, 0, 400, 300}, platform::kWindowStyleMaskTitled);
  window->MakeKeyAndOrderFront();
  CefWindowInfo window_info;
  window_info.SetAsWindowless(window->ContentView());
  CefRefPtr<CefBrowser> browser = Create(window_info);
  ASSERT_TRUE(browser);
  // A windowless browser has no view of its own and gives its parent view as the handle.
  EXPECT_EQ(browser->GetHost()->GetWindowHandle(), window->ContentView());
  EXPECT_TRUE(RunUntil([&] {
    const platform::Image& frame = client_->last_frame;
    // `last_frame` has no picture until the first OnPaint, so its size is checked before the pixel
    // in its middle is read.
    return frame.Width() == 300 && frame.Height() == 200 &&
           cef_internal::testing::IsNearColour(frame.PixelAt(150, 100), kPageColour);
  }));

  // A key press is sent as its three parts in order: the raw key down, the character and the key
  // up. The filter goes by the character and so swallows all three for "x", while the key down of
  // "k" reaches the page's listener.
  for (const auto& [character, native_key_code] : {std::pair{u'x', 7}, std::pair{u'k', 40}}) {
    for (cef_key_event_type_t type : {KEYEVENT_RAWKEYDOWN, KEYEVENT_CHAR, KEYEVENT_KEYUP})
      browser->GetHost()->SendKeyEvent(KeyOf(character, native_key_code, type));
  }
  EXPECT_TRUE(RunUntil([&] { return client_->HasEvent("Title keys:k"); }));
  EXPECT_FALSE(client_->HasEvent("Title keys:x"));

  // The framework's own close finds the window through the parent view, as for a windowed one.
  CloseAll(client_);
  EXPECT_TRUE(RunUntil([&] { return !window->IsVisible(); }));
}

}  // namespace
}  // namespace engine_test
