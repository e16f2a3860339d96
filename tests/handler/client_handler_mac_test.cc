/*
 * Feeds synthetic key-down events to the handler's pre-key hook and judges the result by its
 * return value, the number of views in a real borderless window and the colour of that window's
 * centre pixel. The fixture hands the black browser view to the mocked host as its window handle,
 * so the handler finds the window to cover and a white overlay stands out against the page. The
 * last test leaves the keyboard and checks that the clipboard is emptied by a direct call and by
 * two renderer messages.
 */
#include "mac/VekTessary/Source/client_handler_mac.h"

#include "handler/handler_fixture.h"
#include "platform/layer.h"
#include "platform/pasteboard.h"
#include "platform/test_input.h"
#include "platform/window.h"

namespace handler_test {
namespace {

using testing::Return;

constexpr uint32_t kCommand = EVENTFLAG_COMMAND_DOWN;
constexpr uint32_t kShift = EVENTFLAG_SHIFT_DOWN;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
constexpr uint32_t kOpaqueBlack = 0xFF000000;

CefKeyEvent Key(uint32_t modifiers, char16_t character, int native_key_code) {
  CefKeyEvent event;
  event.type = KEYEVENT_RAWKEYDOWN;
  event.modifiers = modifiers;
  event.character = character;
  event.native_key_code = native_key_code;
  return event;
}

// With Shift held the character is the shifted one, '#' for 3 and '$' for 4 on a US keyboard.
const CefKeyEvent kCommandShift3 = Key(kCommand | kShift, u'#', 20);
const CefKeyEvent kCommandShift4 = Key(kCommand | kShift, u'$', 21);
const CefKeyEvent kEscape = Key(0, 27, 53);

// A window whose content holds a black browser view, as a kiosk window holds its browser.
class KeyboardFilterTest : public HandlerTest {
 protected:
  KeyboardFilterTest()
      : window_(platform::Window::Create({0, 0, 400, 300}, platform::kWindowStyleMaskBorderless)),
        browser_view_(std::make_shared<platform::View>(platform::Rect{0, 0, 400, 300})) {
    std::shared_ptr<platform::Layer> black = platform::Layer::Create();
    black->SetBackgroundColor(platform::Color::Black());
    browser_view_->SetWantsLayer(true);
    browser_view_->SetLayer(black);
    window_->ContentView()->AddSubview(browser_view_);
    window_->OrderFront();
    // The host returns a raw pointer, so browser_view_ must stay alive while the handler may ask
    // for it. As a default action it can be replaced later, as the test without a view does.
    ON_CALL(*wired_.host, GetWindowHandle())
        .WillByDefault(Return(static_cast<CefWindowHandle>(browser_view_.get())));
    MakeHandler();
  }

  ~KeyboardFilterTest() override {
    // The overlay is process-wide: take it away for the next test.
    PreKey(kEscape);
    window_->Close();
  }

  bool PreKey(const CefKeyEvent& event) {
    // The hook needs somewhere to write its shortcut flag, but the value is dropped: what counts
    // is the return value, true for a swallowed key.
    bool is_shortcut = false;
    return handler_->OnPreKeyEvent(wired_.browser, event, nullptr, &is_shortcut);
  }

  uint32_t CenterPixel() const {
    // Halving the captured image's own size keeps the point central even if the capture has more
    // pixels than 400 by 300.
    const platform::Image image = platform::testing::CaptureWindow(*window_);
    return image.PixelAt(image.Width() / 2, image.Height() / 2);
  }

  size_t ContentSubviews() const { return window_->ContentView()->Subviews().size(); }

  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<platform::View> browser_view_;
};

TEST_F(KeyboardFilterTest, ScreenCaptureShortcutCoversTheWindowUntilEscape) {
  ASSERT_EQ(CenterPixel(), kOpaqueBlack);
  EXPECT_TRUE(PreKey(kCommandShift3));
  ASSERT_EQ(ContentSubviews(), 2u);
  const std::shared_ptr<platform::View> overlay = window_->ContentView()->Subviews().back();
  EXPECT_EQ(overlay->Frame(), window_->ContentView()->Bounds());
  ASSERT_NE(overlay->GetLayer(), nullptr);
  EXPECT_TRUE(overlay->GetLayer()->IsOpaque());
  ASSERT_EQ(overlay->Subviews().size(), 1u);
  auto* button = dynamic_cast<platform::Button*>(overlay->Subviews().front().get());
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsTransparent());
  EXPECT_EQ(button->Frame(), overlay->Bounds());
  EXPECT_EQ(CenterPixel(), kOpaqueWhite);

  // While it is up, further combinations pass and bring no second overlay.
  EXPECT_FALSE(PreKey(kCommandShift4));
  EXPECT_EQ(ContentSubviews(), 2u);
  // Escape with Command held is a Command shortcut, swallowed; the overlay stays.
  EXPECT_TRUE(PreKey(Key(kCommand, 27, 53)));
  EXPECT_EQ(CenterPixel(), kOpaqueWhite);

  EXPECT_TRUE(PreKey(kEscape));
  EXPECT_EQ(ContentSubviews(), 1u);
  EXPECT_EQ(CenterPixel(), kOpaqueBlack);
  // Escape without an overlay is the page's.
  EXPECT_FALSE(PreKey(kEscape));
}

TEST_F(KeyboardFilterTest, AllowedScreenCaptureBringsNoOverlayButEscapeStillRemovesOne) {
  EXPECT_TRUE(PreKey(kCommandShift3));
  // The handler is not rebuilt here, so the permission is read at each key press. An overlay that
  // is already up must still yield to Escape.
  config().setSecurity("AllowPrintScreen", true);
  EXPECT_TRUE(PreKey(kEscape));
  EXPECT_FALSE(PreKey(kCommandShift3));
  EXPECT_EQ(ContentSubviews(), 1u);
  EXPECT_EQ(CenterPixel(), kOpaqueBlack);
}

TEST_F(KeyboardFilterTest, ABrowserWithoutAViewStillNeedsEscape) {
  // With a null handle there is no view to cover, yet the handler counts as covered: the first
  // combination is swallowed, the next passes, and Escape is consumed.
  ON_CALL(*wired_.host, GetWindowHandle()).WillByDefault(Return(nullptr));
  EXPECT_TRUE(PreKey(kCommandShift3));
  EXPECT_EQ(ContentSubviews(), 1u);
  EXPECT_FALSE(PreKey(kCommandShift4));
  EXPECT_TRUE(PreKey(kEscape));
}

TEST_F(KeyboardFilterTest, CommandShortcutsAreSwallowedButEditingOnesAndQuit) {
  EXPECT_TRUE(PreKey(Key(kCommand, u'w', 13)));
  EXPECT_FALSE(PreKey(Key(kCommand, u'c', 8)));
  // Quit ends the process, so it runs in a child that the threadsafe style starts by executing the
  // test binary anew instead of only forking.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(PreKey(Key(kCommand, u'q', 12)), testing::ExitedWithCode(0), "");
}

TEST_F(KeyboardFilterTest, ClearCacheAndTheEventsThatCallItEmptyTheClipboard) {
  platform::Pasteboard& pasteboard = platform::Pasteboard::General();
  pasteboard.SetString("answer 42");
  handler_->ClearCache(true);
  EXPECT_EQ(pasteboard.GetString(), "");

  for (const char* event : {"ClearCache", "TestExit"}) {
    pasteboard.SetString("answer 42");
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("event");
    message->GetArgumentList()->SetString(0, event);
    // False says the message was not claimed, although the clipboard was emptied.
    EXPECT_FALSE(handler_->OnProcessMessageReceived(wired_.browser, wired_.main_frame,
                                                    PID_RENDERER, message))
        << event;
    EXPECT_EQ(pasteboard.GetString(), "") << event;
  }
}

}  // namespace
}  // namespace handler_test
