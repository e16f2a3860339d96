/*
 * Drives a native root window with a recording owner and a browser double, and checks what reaches
 * the platform window. Open hands over a config and leaves the only reference with the owner;
 * CreateBrowser and BrowserCloses then play the engine's part by calling the window's client
 * handler delegate. The raw pointers used in the tests are good only until the owner drops that
 * reference, which happens inside the destroyed notification. The later tests take window and
 * browser down in different orders and expect one notification each time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser_window.h"
#include "browser/root_window_mac.h"
#include "browser/root_window_mac_delegate.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/screen.h"
#include "platform/text_field.h"
#include "platform/view.h"
#include "platform/window.h"
#include "tests/windows/browser_doubles.h"
#include "tests/windows/window_test_support.h"

namespace {

using client::RootWindow;
using client::RootWindowConfig;
using client::RootWindowMac;
using testing::HasSubstr;

// Four bits, 32 + 16 + 8 + 2. The options are masked with this before they are compared, so
// further bits that happen to be set do not matter.
constexpr unsigned kKioskOptions = 58;

// The fixture holds one window at a time: a second Open overwrites `owner_.held`. Tests that open
// windows in a loop therefore close each one themselves before the next.
class RootWindowMacTest : public WindowTest {
 protected:
  // A native window made from `config` and owned by `owner_`, which holds the only reference.
  RootWindowMac* Open(std::unique_ptr<RootWindowConfig> config) {
    // The new object goes into `held` before Init runs, so a reference that is taken and dropped
    // during Init can never be the last one.
    auto* root_window = new RootWindowMac();
    owner_.held = root_window;
    root_window->Init(&owner_, std::move(config), CefBrowserSettings());
    return root_window;
  }

  // A config takes its controls setting from the command line and has them on by default, so both
  // fields are always set here and the tests do not depend on that.
  RootWindowMac* Open(bool with_controls = false, bool initially_hidden = false) {
    auto config = std::make_unique<RootWindowConfig>();
    config->with_controls = with_controls;
    config->initially_hidden = initially_hidden;
    return Open(std::move(config));
  }

  // The browser arrives as the engine reports it through the client handler.
  void CreateBrowser(RootWindowMac* root_window) {
    // Before this call the window has no page to ask, and even Close(false) takes the platform
    // window away at once.
    HandlerSide(root_window->browser_window())->OnBrowserCreated(browser_.browser);
  }

  // The browser closes as the engine reports it; `window_closed_by_engine` when the engine
  // closes the top-level window after the client handler let it (the second pass).
  void BrowserCloses(RootWindowMac* root_window, bool window_closed_by_engine) {
    // Both pointers are fetched first. OnBrowserClosed can end in the owner dropping the last
    // reference, so `root_window` must not be touched after that call.
    platform::Window* window = PlatformWindow(*root_window);
    client::ClientHandler::Delegate* handler_side = HandlerSide(root_window->browser_window());
    handler_side->OnBrowserClosing(browser_.browser);
    // The closing has already been reported here, so the window is expected to give way. A
    // PerformClose without that report only asks the page and leaves the window visible.
    if (window_closed_by_engine)
      window->PerformClose();
    handler_side->OnBrowserClosed(browser_.browser);
  }

  // A window that reported its end has already emptied `held`, hence the check. The reset
  // afterwards is for one whose forced close brought no notification, for instance because its
  // browser never reported that it closed.
  void TearDown() override {
    if (owner_.held)
      owner_.held->Close(true);
    owner_.held = nullptr;
  }

  RecordingOwner owner_;
  BrowserDouble browser_{7};
};

TEST_F(RootWindowMacTest, FirstWindowCoversTheMainScreenInTheKioskPresentation) {
  // The capture is limited to Open, because the status lines are written while the window is being
  // made.
  testing::internal::CaptureStderr();
  RootWindowMac* root_window = Open();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_THAT(log, HasSubstr("Audio Capture Status: 1\n"));
  EXPECT_THAT(log, HasSubstr("Video Capture Status: 1\n"));
  // This line is written when the platform refuses the options, so its absence shows that the
  // combination was accepted.
  EXPECT_THAT(log, testing::Not(HasSubstr("kiosk options")));
  platform::Window* window = PlatformWindow(*root_window);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->Title(), "Vek Tessary");
  EXPECT_EQ(window->StyleMask(), 15u);
  EXPECT_EQ(window->Level(), platform::ShieldingWindowLevel());
  EXPECT_EQ(window->CollectionBehavior(), 128u);
  EXPECT_EQ(window->BackgroundColor(), platform::Color::White());
  EXPECT_TRUE(window->ContentView()->IsInFullScreenMode());
  EXPECT_TRUE(window->ContentView()->WantsLayer());
  EXPECT_EQ(platform::Application::Shared()->PresentationOptions() & kKioskOptions,
            kKioskOptions);
  // The whole frame, not the visible frame that a hidden window gets: in full screen the content
  // also covers what the system keeps for itself.
  EXPECT_EQ(window->ContentRect(), platform::Screen::Main()->Frame());
  // No toolbar: the content view holds nothing but what the browser adds.
  EXPECT_TRUE(window->ContentView()->Subviews().empty());
  // Making and showing a window is not reported to the owner as an activation.
  EXPECT_TRUE(owner_.activated.empty());
}

TEST_F(RootWindowMacTest, MainScreenSizesTheWindowWhateverBoundsItIsGiven) {
  // Given bounds do not size the window. They survive only as the delegate's last visible bounds,
  // and an empty rectangle is recorded as no bounds at all.
  const struct {
    CefRect bounds;
    std::optional<CefRect> last_visible_bounds;
  } cases[] = {
      {CefRect(100, 50, 800, 600), CefRect(100, 50, 800, 600)},
      {CefRect(), std::nullopt},
  };
  const platform::Rect visible_frame = platform::Screen::Main()->VisibleFrame();
  for (const auto& c : cases) {
    auto config = std::make_unique<RootWindowConfig>();
    config->bounds = c.bounds;
    // A shown window would go into the kiosk presentation and fill the whole screen, which would
    // hide the size chosen at creation.
    config->initially_hidden = true;
    RootWindowMac* root_window = Open(std::move(config));
    platform::Window* window = PlatformWindow(*root_window);
    // As wide and high as the visible frame, so kept at its origin.
    EXPECT_EQ(window->ContentRect(), visible_frame);
    // The platform knows the delegate only by its own interface, so the cast is checked before the
    // recorded bounds are read.
    auto* delegate = dynamic_cast<client::RootWindowDelegate*>(window->Delegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->last_visible_bounds(), c.last_visible_bounds);
    // TearDown reaches only the window held last, so each earlier one has to be closed here.
    root_window->Close(true);
  }
}

TEST_F(RootWindowMacTest, InitiallyHiddenWindowIsNeitherShownNorInTheKioskPresentation) {
  RootWindowMac* root_window = Open(false, true);

  platform::Window* window = PlatformWindow(*root_window);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_FALSE(window->ContentView()->IsInFullScreenMode());
  // The options belong to the application, not to the window. Comparing with 0 instead of masking
  // shows that no option at all was set.
  EXPECT_EQ(platform::Application::Shared()->PresentationOptions(), 0u);
}

TEST_F(RootWindowMacTest, ImpossibleKioskOptionsAreLoggedAndTheWindowStaysShown) {
  // Auto-hiding the Dock excludes hiding it.
  platform::Application::Shared()->SetPresentationOptions(platform::kPresentationAutoHideDock);
  testing::internal::CaptureStderr();
  RootWindowMac* root_window = Open();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_THAT(log, HasSubstr("Error.  Make sure you have a valid combination of kiosk options."));
  platform::Window* window = PlatformWindow(*root_window);
  EXPECT_TRUE(window->IsVisible());
  // The refusal is complete: the content view stays out of full screen and the options set before
  // remain as they were.
  EXPECT_FALSE(window->ContentView()->IsInFullScreenMode());
  EXPECT_EQ(platform::Application::Shared()->PresentationOptions(),
            platform::kPresentationAutoHideDock);
}

TEST_F(RootWindowMacTest, ShowAndHideFollowTheirModes) {
  struct Case {
    RootWindow::ShowMode mode;
    bool visible, miniaturized, zoomed;
  };
  // A miniaturized window still counts as visible, so only the second flag tells ShowMinimized
  // from ShowNormal. ShowMaximized stands last, so no later row relies on the zoom being undone.
  const Case cases[] = {
      {RootWindow::ShowNormal, true, false, false},
      {RootWindow::ShowNoActivate, true, false, false},
      {RootWindow::ShowMinimized, true, true, false},
      {RootWindow::ShowMaximized, true, false, true},
  };
  RootWindowMac* root_window = Open(false, true);
  platform::Window* window = PlatformWindow(*root_window);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each row starts from a hidden window. After ShowMinimized this also has to undo the
    // miniaturizing, or the ShowMaximized row would find the flag still set.
    root_window->Hide();
    ASSERT_FALSE(window->IsVisible());
    // Shown twice on purpose: a mode carried out by a toggle would cancel itself on the second
    // call.
    root_window->Show(c.mode);
    // Asked again in the state it is in, the window stays so.
    root_window->Show(c.mode);
    EXPECT_EQ(window->IsVisible(), c.visible);
    EXPECT_EQ(window->IsMiniaturized(), c.miniaturized);
    EXPECT_EQ(window->IsZoomed(), c.zoomed);
  }
  // Hiding a miniaturized window de-miniaturizes it first.
  root_window->Show(RootWindow::ShowMinimized);
  root_window->Hide();
  EXPECT_FALSE(window->IsMiniaturized());
  EXPECT_FALSE(window->IsVisible());
}

TEST_F(RootWindowMacTest, PageTitlesReplaceTheWindowTitleAndFullScreenRequestsChangeNothing) {
  RootWindowMac* root_window = Open();
  CreateBrowser(root_window);
  client::ClientHandler::Delegate* handler_side = HandlerSide(root_window->browser_window());
  platform::Window* window = PlatformWindow(*root_window);
  // Taken before the page's requests, so that any move or resize they cause would show up in the
  // comparison below.
  const platform::Rect frame = window->Frame();

  handler_side->OnSetTitle("Assessment");
  // If it were obeyed, this would take the content view out of full screen, which is checked
  // below.
  handler_side->OnSetFullscreen(false);
  handler_side->OnSetDraggableRegions({CefDraggableRegion(CefRect(0, 0, 10, 10), true)});

  EXPECT_EQ(window->Title(), "Assessment");
  EXPECT_EQ(window->Frame(), frame);
  EXPECT_TRUE(window->ContentView()->IsInFullScreenMode());
  EXPECT_EQ(root_window->GetBrowser(), browser_.browser);
  EXPECT_EQ(owner_.created_browsers, std::vector<CefRefPtr<CefBrowser>>{browser_.browser});
  EXPECT_EQ(root_window->GetDeviceScaleFactor(), 0.0f);
}

TEST_F(RootWindowMacTest, AutoResizeSizesTheContentAboveTheToolbarAndShowsTheWindow) {
  for (const bool with_controls : {false, true}) {
    // Opened hidden, so that the visibility checked below can only come from OnAutoResize.
    RootWindowMac* root_window = Open(with_controls, true);
    platform::Window* window = PlatformWindow(*root_window);
    HandlerSide(root_window->browser_window())->OnAutoResize(CefSize(300, 200));
    EXPECT_TRUE(window->IsVisible());
    // The requested size is that of the page alone. Without controls 300 x 200 is kept; with them
    // the 32 high toolbar is added, 200 + 32 = 232, and the width stays 300.
    EXPECT_EQ(window->ContentRect().GetSize(),
              (platform::Size{300, with_controls ? 232.0 : 200.0}));
    root_window->Close(true);
  }
}

TEST_F(RootWindowMacTest, ToolbarOnlyWithControlsAndItsButtonsFollowTheLoadingState) {
  RootWindowMac* root_window = Open(true, true);
  platform::View* content_view = PlatformWindow(*root_window)->ContentView();
  // The vertical axis runs upwards, so the toolbar at the top begins at height - 32.
  const double height = content_view->Bounds().height;
  const auto& subviews = content_view->Subviews();
  ASSERT_EQ(subviews.size(), 5u);
  std::vector<platform::Button*> buttons;
  // The order counts: the index gives the title, the place among the subviews and the horizontal
  // slot.
  const char* titles[] = {"Back", "Forward", "Reload", "Stop"};
  for (int i = 0; i < 4; ++i) {
    auto* button = dynamic_cast<platform::Button*>(subviews[i].get());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Title(), titles[i]);
    // Slots are 72 wide after a margin of 8, so Reload (i = 2) starts at 8 + 144 = 152. A 22 high
    // button raised by 5 leaves 5 above it in the 32 high strip.
    EXPECT_EQ(button->Frame(), (platform::Rect{8.0 + 72 * i, height - 32 + 5, 72, 22}));
    EXPECT_EQ(button->AutoresizingMask(), 12u);
    // Without a browser there is nothing to act on, so the controls start disabled.
    EXPECT_FALSE(button->IsEnabled());
    buttons.push_back(button);
  }
  auto* address = dynamic_cast<platform::TextField*>(subviews[4].get());
  ASSERT_NE(address, nullptr);
  // The field starts at 8 + 288 + 8 = 304 and ends 8 before the right edge; a content view 800
  // wide would give it 800 - 304 - 8 = 488.
  EXPECT_EQ(address->Frame(),
            (platform::Rect{8 + 4 * 72 + 8, height - 32 + 5, content_view->Bounds().width - 304 - 8, 22}));
  EXPECT_EQ(address->AutoresizingMask(), 10u);
  EXPECT_FALSE(address->IsEnabled());

  CreateBrowser(root_window);
  // The arguments mean loading, can go back, cannot go forward. Reload and Stop exclude each
  // other, so during loading only Stop is enabled of the two.
  HandlerSide(root_window->browser_window())->OnSetLoadingState(true, true, false);
  EXPECT_TRUE(address->IsEnabled());
  EXPECT_EQ((std::vector<bool>{buttons[0]->IsEnabled(), buttons[1]->IsEnabled(),
                               buttons[2]->IsEnabled(), buttons[3]->IsEnabled()}),
            (std::vector<bool>{true, false, false, true}));

  // The expectation has to stand before the click; if the call never comes, the mock fails the
  // test when it is verified.
  EXPECT_CALL(*browser_.browser, GoBack());
  buttons[0]->PerformAction();
  HandlerSide(root_window->browser_window())->OnSetAddress("http://127.0.0.1/page");
  EXPECT_EQ(address->StringValue(), "http://127.0.0.1/page");
}

TEST_F(RootWindowMacTest, TypedAddressWithoutSchemeLoadsOverHttp) {
  const struct {
    const char* typed;
    const char* loaded;
  } cases[] = {
      {"example.com/a", "http://example.com/a"},
      {"https://example.com/", "https://example.com/"},
      {"file:///tmp/x.html", "file:///tmp/x.html"},
  };
  RootWindowMac* root_window = Open(true, true);
  // A typed address is loaded in the browser's main frame, so there must be a browser first.
  CreateBrowser(root_window);
  // The address field is added after the four buttons, which makes it the last subview.
  auto* address = dynamic_cast<platform::TextField*>(
      PlatformWindow(*root_window)->ContentView()->Subviews().back().get());
  ASSERT_NE(address, nullptr);
  for (const auto& c : cases) {
    EXPECT_CALL(*browser_.main_frame, LoadURL(CefString(c.loaded)));
    address->SetStringValue(c.typed);
    address->PerformAction();
  }
}

// How a window and its browser go away; each road ends in exactly one notification.
enum class Road {
  // Close(false): the page is asked first; the engine's close brings the second pass.
  kCloseAsked,
  // Close(false), and the browser ends later without closing the window itself.
  kCloseAskedEngineKeepsWindow,
  // Close(true): the window goes at once; its browser is closed after it.
  kCloseForced,
  // The user closes the window; the page is asked first.
  kUserClosesWindow,
  // The browser ends first (the page closed itself): the window is closed by force.
  kBrowserEndsFirst,
};

// Adds the road as a parameter to the window fixture, so that all roads end in the same final
// checks.
class DestroyHandshakeTest : public RootWindowMacTest,
                             public testing::WithParamInterface<Road> {};

TEST_P(DestroyHandshakeTest, OwnerHearsOnceWhenWindowAndBrowserAreGone) {
  RootWindowMac* root_window = Open();
  CreateBrowser(root_window);
  platform::Window* window = PlatformWindow(*root_window);
  // Keeps the platform window alive beyond the root window, so that its state can still be read at
  // the end.
  std::shared_ptr<platform::Window> keep_window = window->shared_from_this();
  // The browser double adds one entry for each close request, holding its force flag. The
  // reference shows later requests too.
  const std::vector<bool>& closes = *browser_.closes;

  switch (GetParam()) {
    case Road::kCloseAsked:
      root_window->Close(false);
      // Close(false) has only passed the question on; the page may still refuse, so the window has
      // to stay.
      EXPECT_TRUE(window->IsVisible());
      EXPECT_EQ(closes, std::vector<bool>{false});
      BrowserCloses(root_window, true);
      break;
    case Road::kCloseAskedEngineKeepsWindow:
      root_window->Close(false);
      EXPECT_TRUE(owner_.destroyed.empty());
      BrowserCloses(root_window, false);
      // Still a single entry: when the browser ends, the window is closed without asking the page
      // a second time.
      EXPECT_EQ(closes, std::vector<bool>{false});
      break;
    case Road::kCloseForced:
      root_window->Close(true);
      EXPECT_FALSE(window->IsVisible());
      EXPECT_EQ(closes, std::vector<bool>{true});
      // The notification needs both ends. The window is gone, but the browser has not yet reported
      // that it closed.
      EXPECT_TRUE(owner_.destroyed.empty());
      BrowserCloses(root_window, false);
      break;
    case Road::kUserClosesWindow:
      window->PerformClose();
      // The platform's close is held back while the page is being asked.
      EXPECT_TRUE(window->IsVisible());
      EXPECT_EQ(closes, std::vector<bool>{false});
      BrowserCloses(root_window, false);
      break;
    case Road::kBrowserEndsFirst:
      BrowserCloses(root_window, false);
      // The browser was already going by itself, so it must not be asked to close.
      EXPECT_TRUE(closes.empty());
      break;
  }

  // The owner's reference was the last one: the window died inside the notification.
  EXPECT_EQ(owner_.destroyed, std::vector<RootWindow*>{root_window});
  // Emptied by the owner during the notification. From here on `root_window` is a mere address,
  // fit for comparing but not for use.
  EXPECT_EQ(owner_.held, nullptr);
  EXPECT_FALSE(keep_window->IsVisible());
  // The platform window outlives its root window here, so a delegate left in place would point to
  // a deleted object.
  EXPECT_EQ(keep_window->Delegate(), nullptr);
}

// The switch in the test has no default, and a road missing from this list is never run: a new
// Road value needs an entry in both places.
INSTANTIATE_TEST_SUITE_P(AllRoads,
                         DestroyHandshakeTest,
                         testing::Values(Road::kCloseAsked,
                                         Road::kCloseAskedEngineKeepsWindow,
                                         Road::kCloseForced,
                                         Road::kUserClosesWindow,
                                         Road::kBrowserEndsFirst));

TEST_F(RootWindowMacTest, BrowserArrivingAfterItsWindowClosedIsClosed) {
  RootWindowMac* root_window = Open();
  // There is no browser yet, so there is no page to ask and the window closes at once, although
  // the close is not forced.
  root_window->Close(false);
  EXPECT_FALSE(PlatformWindow(*root_window));

  // The late browser has no window left to appear in, so it is closed by force and not asked.
  EXPECT_CALL(*browser_.host, CloseBrowser(true));
  CreateBrowser(root_window);
  // The platform window is already null here, so only the variant without the engine's close may
  // be used.
  BrowserCloses(root_window, false);
  EXPECT_EQ(owner_.destroyed, std::vector<RootWindow*>{root_window});
}

}  // namespace
