/*
 * Checks which presentation options the application accepts and what full screen mode does to a
 * window that uses them. The first test walks a table of combinations through the validator and
 * the setter. The KioskTest fixture then opens two windows whose views count key presses, so a
 * test can see which of them a key reached. The options belong to the shared application, so they
 * are put back to the default after use.
 */
#include <memory>
#include <string>

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/exception.h"
#include "platform/presentation_options.h"
#include "platform/screen.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"

namespace platform {
namespace {

constexpr unsigned kKioskOptions = 58;

// Takes first responder status and counts key-downs only, so a full stroke of press and release
// adds one.
class KeyCountingView : public View {
 public:
  using View::View;
  bool AcceptsFirstResponder() const override { return true; }
  void KeyDown(const Event& event) override { ++keys; }
  int keys = 0;
};

Application* App() {
  return Application::SharedApplication<Application>();
}

TEST(PresentationOptionsTest, ImpossibleCombinationsAreRefused) {
  struct Case {
    unsigned options;
    bool valid;
  };
  // The refused rows show the dependencies: hiding the menu bar is impossible alone or with a Dock
  // that only auto-hides, hiding and auto-hiding the same part exclude each other, and disabling
  // process switching or force quit does not stand alone.
  const Case cases[] = {
      {kKioskOptions, true},
      {kPresentationDefault, true},
      {kPresentationHideDock | kPresentationDisableAppleMenu, true},
      {kPresentationAutoHideDock | kPresentationAutoHideMenuBar, true},
      {kPresentationDisableProcessSwitching, false},
      {kPresentationHideMenuBar, false},
      {kPresentationHideMenuBar | kPresentationAutoHideDock, false},
      {kPresentationHideDock | kPresentationAutoHideDock, false},
      {kPresentationHideDock | kPresentationHideMenuBar | kPresentationAutoHideMenuBar, false},
      {kPresentationAutoHideMenuBar, false},
      {kPresentationDisableForceQuit, false},
      {kPresentationFullScreen | kPresentationAutoHideToolbar | kPresentationHideDock, false},
  };
  for (const Case& c : cases) {
    // The validator and the setter must agree: an empty error text goes with a setter that stores
    // the value, any other with one that throws.
    EXPECT_EQ(PresentationOptionsError(c.options).empty(), c.valid) << c.options;
    if (c.valid) {
      App()->SetPresentationOptions(c.options);
      EXPECT_EQ(App()->PresentationOptions(), c.options);
    } else {
      EXPECT_THROW(App()->SetPresentationOptions(c.options), Exception) << c.options;
    }
  }
  // The application is shared with the tests that follow, which expect to start from the default.
  App()->SetPresentationOptions(kPresentationDefault);
}

class KioskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kiosk_ = Window::Create({100, 100, 300, 200}, kWindowStyleMaskTitled);
    // The title is how a test finds this window among Qt's top-level windows.
    kiosk_->SetTitle("kiosk");
    kiosk_view_ = std::make_shared<KeyCountingView>(Rect{0, 0, 300, 200});
    kiosk_->SetContentView(kiosk_view_);
    kiosk_->MakeFirstResponder(kiosk_view_.get());
    kiosk_->MakeKeyAndOrderFront();
    other_ = Window::Create({0, 0, 100, 100}, kWindowStyleMaskTitled);
    other_view_ = std::make_shared<KeyCountingView>(Rect{0, 0, 100, 100});
    other_->SetContentView(other_view_);
    other_->MakeFirstResponder(other_view_.get());
    // Ordered front without being made key, unlike the kiosk window.
    other_->OrderFront();
  }
  void TearDown() override {
    // Also runs when a test has already left full screen mode or never got into it, so it has to
    // be harmless then.
    kiosk_view_->ExitFullScreenModeWithOptions();
    App()->SetPresentationOptions(kPresentationDefault);
    kiosk_->Close();
    other_->Close();
  }

  void EnterKiosk(unsigned options) {
    kiosk_view_->EnterFullScreenMode(*Screen::Main(), {options});
  }

  std::shared_ptr<Window> kiosk_;
  std::shared_ptr<KeyCountingView> kiosk_view_;
  std::shared_ptr<Window> other_;
  std::shared_ptr<KeyCountingView> other_view_;
};

TEST_F(KioskTest, KioskIsAFramelessWindowOverTheMainScreenAboveAllOthers) {
  // The fixture starts from default options, so the combination below is expected to equal
  // kKioskOptions exactly.
  EnterKiosk(App()->PresentationOptions() | kKioskOptions);
  EXPECT_TRUE(kiosk_view_->IsInFullScreenMode());
  EXPECT_EQ(App()->PresentationOptions(), kKioskOptions);
  EXPECT_EQ(kiosk_->Frame(), Screen::Main()->Frame());
  EXPECT_EQ(kiosk_view_->Frame().GetSize(), Screen::Main()->Frame().GetSize());
  // The frameless and on-top hints are read from the Qt window itself, found by the title given in
  // SetUp.
  QWindow* qt_window = nullptr;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->title() == "kiosk")
      qt_window = window;
  }
  ASSERT_NE(qt_window, nullptr);
  EXPECT_TRUE(qt_window->flags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(qt_window->flags() & Qt::WindowStaysOnTopHint);

  // Leaving must undo everything: the mode, the options, the content rectangle from SetUp and the
  // frameless hint.
  kiosk_view_->ExitFullScreenModeWithOptions();
  EXPECT_FALSE(kiosk_view_->IsInFullScreenMode());
  EXPECT_EQ(App()->PresentationOptions(), kPresentationDefault);
  EXPECT_EQ(kiosk_->ContentRect(), (Rect{100, 100, 300, 200}));
  // The pointer was found before leaving, so the mode change has to keep the same QWindow alive.
  EXPECT_FALSE(qt_window->flags() & Qt::FramelessWindowHint);
}

TEST_F(KioskTest, DisablingProcessSwitchingSendsEveryKeyToTheKioskUntilCleared) {
  EnterKiosk(kKioskOptions);
  // The key is sent to the other window on purpose; with process switching disabled it must be
  // counted by the kiosk's view instead.
  testing::SendKey(*other_, "A");
  EXPECT_EQ(kiosk_view_->keys, 1);
  EXPECT_EQ(other_view_->keys, 0);

  // Only the options are reset here. The view has not left full screen mode, which shows that the
  // redirection depends on the options alone.
  App()->SetPresentationOptions(kPresentationDefault);
  testing::SendKey(*other_, "A");
  EXPECT_EQ(other_view_->keys, 1);
}

TEST_F(KioskTest, AnImpossibleCombinationThrowsAndLeavesTheWindowAsItWas) {
  // The refusal has to come before any change to the window, since the checks below expect frame,
  // mode and options as they were.
  EXPECT_THROW(EnterKiosk(kPresentationDisableProcessSwitching), Exception);
  EXPECT_FALSE(kiosk_view_->IsInFullScreenMode());
  EXPECT_EQ(kiosk_->ContentRect(), (Rect{100, 100, 300, 200}));
  EXPECT_EQ(App()->PresentationOptions(), kPresentationDefault);
}

}  // namespace
}  // namespace platform
