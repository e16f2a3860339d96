/*
 * Checks windows from three sides: the geometry and state that they report, the calls that their
 * delegate receives, and the pixels that they draw. Coordinates have their origin at the bottom
 * left, so the geometry test also looks at the Qt window underneath, which counts from the top.
 * Resizing a window passes through its content view to the subviews, and showing or closing it
 * goes through the delegate. Tests that depend on activation must turn the run loop before they
 * look at the result.
 */
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/layer.h"
#include "platform/run_loop.h"
#include "platform/screen.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"
#include "platform/window_delegate.h"

namespace platform {
namespace {

constexpr unsigned kKioskStyle = kWindowStyleMaskTitled | kWindowStyleMaskClosable |
                                 kWindowStyleMaskMiniaturizable | kWindowStyleMaskResizable;

class RecordingDelegate : public WindowDelegate {
 public:
  // Logs the question before answering it, so a refused close leaves an entry as well.
  bool WindowShouldClose(Window* window) override {
    calls.push_back("should-close");
    return allow_close;
  }
  void WindowWillClose(Window* window) override { calls.push_back("will-close"); }
  void WindowDidResize(Window* window) override { calls.push_back("did-resize"); }
  void WindowDidMove(Window* window) override { calls.push_back("did-move"); }
  void WindowDidBecomeKey(Window* window) override { calls.push_back("become-key"); }
  void WindowDidResignKey(Window* window) override { calls.push_back("resign-key"); }

  bool allow_close = true;
  std::vector<std::string> calls;
};

// The Qt window behind a platform window, found by its title.
QWindow* QtWindowTitled(const std::string& title) {
  // Returns the first match, so a test has to give its window a title that no other open window
  // uses; null means that none was found.
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->title().toStdString() == title)
      return window;
  }
  return nullptr;
}

TEST(WindowTest, FramesHaveTheirOriginAtTheMainScreensBottomLeft) {
  const Rect main = Screen::Main()->Frame();
  auto window = Window::Create({100, 50, 300, 200}, kWindowStyleMaskBorderless);
  window->SetTitle("coordinates");
  window->OrderFront();
  EXPECT_EQ(window->Frame(), (Rect{100, 50, 300, 200}));
  EXPECT_EQ(window->ContentRect(), window->Frame());
  EXPECT_EQ(window->ContentView()->Frame(), (Rect{0, 0, 300, 200}));

  QWindow* qt_window = QtWindowTitled("coordinates");
  ASSERT_NE(qt_window, nullptr);
  // Qt measures down from the screen's top: on a screen 1080 high, a window 200 high whose bottom
  // is at 50 has its top at 1080 - 50 - 200 = 830.
  EXPECT_EQ(qt_window->geometry().top(), main.height - 50 - 200);
  EXPECT_EQ(qt_window->geometry().left(), 100);

  window->SetFrameOrigin({0, 0});
  // QRect's bottom() is the last row inside the rectangle, top + height - 1, so one is added to
  // get the edge.
  EXPECT_EQ(qt_window->geometry().bottom() + 1, main.height);
  window->Close();
}

TEST(WindowTest, MainScreenFrameStartsAtTheOrigin) {
  const std::optional<Screen> main = Screen::Main();
  ASSERT_TRUE(main);
  EXPECT_EQ(main->Frame().Origin(), (Point{0, 0}));
  EXPECT_GT(main->Frame().width, 0);
  // The main screen must also come first in the list of screens.
  EXPECT_EQ(Screen::Screens().front().Name(), main->Name());
  EXPECT_GT(main->BackingScaleFactor(), 0);
}

TEST(WindowTest, SubviewsFollowTheirAutoresizingMasksWhenTheWindowResizes) {
  auto window = Window::Create({0, 0, 400, 300}, kKioskStyle);
  struct Case {
    unsigned mask;
    Rect expected;  // after the content grows from 400x300 to 600x500
  };
  // Both directions grow by 200, and each goes to the parts that the mask marks as flexible. A
  // flexible width becomes 100 + 200 = 300, and a flexible bottom margin moves y from 20 to 220.
  // Where the left margin, width and right margin all flex, each takes a third, about 66.7.
  const Case cases[] = {
      {kViewNotSizable, {10, 20, 100, 50}},
      {kViewWidthSizable | kViewHeightSizable, {10, 20, 300, 250}},
      {kViewWidthSizable | kViewMinYMargin, {10, 220, 300, 50}},    // pinned to the top
      {kViewMaxXMargin | kViewMinYMargin, {10, 220, 100, 50}},
      {kViewMinXMargin | kViewWidthSizable | kViewMaxXMargin, {10 + 200.0 / 3, 20, 100 + 200.0 / 3, 50}},
      {kViewMinXMargin, {210, 20, 100, 50}},
  };
  std::vector<std::shared_ptr<View>> views;
  for (const Case& c : cases) {
    auto view = std::make_shared<View>(Rect{10, 20, 100, 50});
    view->SetAutoresizingMask(c.mask);
    window->ContentView()->AddSubview(view);
    views.push_back(view);
  }
  // All the views take part in this single resize, so they are also checked not to affect one
  // another.
  window->SetFrame({0, 0, 600, 500}, true);
  for (size_t index = 0; index < views.size(); ++index)
    EXPECT_EQ(views[index]->Frame(), cases[index].expected) << "mask " << cases[index].mask;
}

TEST(WindowTest, TheDelegateDecidesWhetherTheWindowCloses) {
  auto window = Window::Create({0, 0, 200, 100}, kKioskStyle);
  RecordingDelegate delegate;
  window->SetDelegate(&delegate);
  window->OrderFront();

  delegate.allow_close = false;
  // Asks the delegate and stops at its refusal, so will-close is missing from the log for this
  // attempt.
  window->PerformClose();
  EXPECT_TRUE(window->IsVisible());
  delegate.allow_close = true;
  window->PerformClose();
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should-close", "should-close", "will-close"}));
}

TEST(WindowTest, ResizesMovesAndKeyChangesReachTheDelegate) {
  auto first = Window::Create({0, 0, 200, 100}, kKioskStyle);
  auto second = Window::Create({300, 0, 200, 100}, kKioskStyle);
  RecordingDelegate delegate;
  first->SetDelegate(&delegate);
  // Changes the width from 200 to 250 but not the origin, so it must report a resize alone; the
  // next call changes only the origin and must report a move alone.
  first->SetFrame({0, 0, 250, 100}, true);
  first->SetFrameOrigin({20, 0});
  first->MakeKeyAndOrderFront();
  // Activation arrives as an event from the window system, so the key state can't be checked until
  // the loop has handled it.
  RunLoop::RunOnce(0.05);
  EXPECT_TRUE(first->IsKeyWindow());
  second->MakeKeyAndOrderFront();
  RunLoop::RunOnce(0.05);
  EXPECT_EQ(Application::SharedApplication<Application>()->KeyWindow(), second.get());
  EXPECT_EQ(delegate.calls,
            (std::vector<std::string>{"did-resize", "did-move", "become-key", "resign-key"}));
  // The delegate is declared after the windows and so is destroyed before them; detaching it
  // leaves no pointer to a dead object.
  first->SetDelegate(nullptr);
  first->Close();
  second->Close();
}

TEST(WindowTest, ReplacingTheContentViewKeepsTheWindowSize) {
  auto window = Window::Create({0, 0, 320, 240}, kKioskStyle);
  auto child = std::make_shared<View>(Rect{0, 0, 10, 10});
  window->ContentView()->AddSubview(child);
  // Starts out empty on purpose: the new view has to take the window's 320 by 240, not impose its
  // own size.
  window->SetContentView(std::make_shared<View>(Rect{}));
  EXPECT_EQ(window->ContentView()->Frame(), (Rect{0, 0, 320, 240}));
  EXPECT_EQ(window->ContentView()->GetWindow(), window.get());
  // The child is still held here by its own pointer, so its links to the old parent and the window
  // must have been cleared.
  EXPECT_EQ(child->Superview(), nullptr);  // the old content view is gone
  EXPECT_EQ(child->GetWindow(), nullptr);
}

TEST(WindowTest, LayerContentsAndBackgroundShowInTheWindowsPixels) {
  auto window = Window::Create({0, 0, 100, 80}, kWindowStyleMaskBorderless);
  window->SetBackgroundColor(Color::Black());
  auto view = std::make_shared<View>(Rect{10, 10, 40, 30});  // bottom left
  view->SetWantsLayer(true);
  Image frame(40, 30);
  frame.Fill(0xFF0000FF);
  // Marks a single corner, so an image drawn upside down would put this colour at the wrong end
  // and fail the check below.
  frame.SetPixel(0, 0, 0xFF00FF00);  // top-left pixel of the frame
  view->GetLayer()->SetContents(frame);
  // Covers x from 60 to 100 over the full height. The first view ends at x 50, so the two never
  // overlap and each sampled pixel has one source.
  auto overlay = std::make_shared<View>(Rect{60, 0, 40, 80});
  overlay->SetWantsLayer(true);
  overlay->GetLayer()->SetBackgroundColor(Color::White());
  window->ContentView()->AddSubview(view);
  window->ContentView()->AddSubview(overlay);
  window->OrderFront();

  // Captured rows count from the top, unlike view coordinates, so the first view occupies rows 40
  // to 69 of the 80.
  const Image pixels = testing::CaptureWindow(*window);
  ASSERT_EQ(pixels.Width(), 100);
  ASSERT_EQ(pixels.Height(), 80);
  EXPECT_EQ(pixels.PixelAt(5, 5), 0xFF000000u);    // window background
  EXPECT_EQ(pixels.PixelAt(10, 40), 0xFF00FF00u);  // frame row 0 at y 80-10-30
  EXPECT_EQ(pixels.PixelAt(30, 60), 0xFF0000FFu);
  EXPECT_EQ(pixels.PixelAt(70, 40), 0xFFFFFFFFu);

  frame.SetPixel(0, 0, 0xFFFF0000);
  // The changed image is handed over again, and the new capture must show it, which rules out a
  // picture kept from the first drawing.
  view->GetLayer()->SetContents(frame);
  EXPECT_EQ(testing::CaptureWindow(*window).PixelAt(10, 40), 0xFFFF0000u);
  window->Close();
}

}  // namespace
}  // namespace platform
