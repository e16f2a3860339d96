/*
 * Drives the application object and its delegate through start, main menu and termination without
 * CEF, while RootWindowManagerDouble records the windows created and the close requests made. The
 * fixture supplies a main context with a window manager, then sets the delegate on the shared
 * application. Each test calls createApplication first, because the menu, the progress window and
 * the first window come from it, and then reads the double or the application.
 */
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "browser/main_context_impl.h"
#include "browser/root_window_manager.h"
#include "mac/VekTessary/Source/client_app_delegate.h"
#include "mac/VekTessary/Source/client_application.h"
#include "platform/menu.h"
#include "platform/progress_indicator.h"
#include "platform/run_loop.h"
#include "platform/text_field.h"
#include "platform/window.h"
#include "tests/startup/root_window_manager_double.h"

namespace {

// The main context as it is while CEF runs, without CEF: it holds a window manager.
class RunningMainContext : public client::MainContextImpl {
 public:
  explicit RunningMainContext(CefRefPtr<CefCommandLine> command_line)
      : MainContextImpl(command_line, true) {}

  client::RootWindowManager* GetRootWindowManager() override { return &manager_; }

 private:
  client::RootWindowManager manager_{true};
};

// The vector is taken by value so that the program name can be put in front; the command line
// expects it as the first argument, before the switches.
CefRefPtr<CefCommandLine> CommandLine(std::vector<const char*> argv) {
  argv.insert(argv.begin(), "VEK TESSARY");
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  return command_line;
}

// The shared application object and its delegate as main makes them.
class ApplicationTest : public testing::Test {
 protected:
  void SetUp() override {
    // The double is shared by the tests, so records of an earlier test must go before this one
    // counts its own.
    RootWindowManagerDouble::Get().Reset();
    // The cast gives null if the shared application was already made as another type; the
    // assertion then keeps the test body from running.
    application_ = dynamic_cast<ClientApplication*>(
        platform::Application::SharedApplication<ClientApplication>());
    ASSERT_NE(application_, nullptr);
    application_->SetDelegate(&delegate_);
  }
  // The application outlives the fixture but the delegate is a member of it, so the pointer must
  // be cleared before the delegate is destroyed.
  void TearDown() override { application_->SetDelegate(nullptr); }

  // The Quit item of the main menu, once createApplication has loaded it.
  platform::MenuItem* QuitItem() {
    for (const auto& item : application_->MainMenu()->Items()) {
      if (item->KeyEquivalent() == "q")
        return item.get();
    }
    return nullptr;
  }

  // Declared before the delegate, so the context exists before the delegate is constructed and is
  // destroyed after it.
  RunningMainContext context_{CommandLine({"--off-screen-rendering-enabled"})};
  ClientAppDelegate delegate_{true};
  ClientApplication* application_ = nullptr;
};

// The fixture's command line asks for off-screen rendering, yet the first window must come out
// with with_osr false.
TEST_F(ApplicationTest, FirstWindowIsWindowedOnTopWithoutControls) {
  delegate_.createApplication(nullptr);

  const auto& created = RootWindowManagerDouble::Get().created;
  ASSERT_EQ(created.size(), 1u);
  EXPECT_TRUE(created[0].always_on_top);
  EXPECT_FALSE(created[0].with_controls);
  EXPECT_FALSE(created[0].with_osr);
  EXPECT_EQ(application_->Delegate(), &delegate_);
}

TEST_F(ApplicationTest, MainMenuGivesTheUpdateItsProgressWindow) {
  delegate_.createApplication(nullptr);

  ASSERT_NE(application_->MainMenu(), nullptr);
  EXPECT_NE(QuitItem(), nullptr);
  platform::Window* window = application_->downloadProgressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsVisible());
  ASSERT_NE(application_->downloadProgressAmount(), nullptr);
  ASSERT_NE(application_->downloadProgressBar(), nullptr);
  EXPECT_EQ(application_->downloadProgressBar()->MaxValue(), 1.0);
  // Both controls lie in the progress window.
  const auto& subviews = window->ContentView()->Subviews();
  // Both controls are cast to View so that the list has one element type and the pointers compare
  // with those held by the content view. Only its direct subviews are searched.
  for (const platform::View* control :
       {static_cast<platform::View*>(application_->downloadProgressAmount()),
        static_cast<platform::View*>(application_->downloadProgressBar())}) {
    EXPECT_NE(std::find_if(subviews.begin(), subviews.end(),
                           [control](const auto& view) { return view.get() == control; }),
              subviews.end());
  }
}

TEST_F(ApplicationTest, TerminationRequestsCloseTheWindowsInsteadOfExiting) {
  delegate_.createApplication(nullptr);
  // A reference, so each later request shows up in it. Every entry is false, meaning a close that
  // is not forced.
  const std::vector<bool>& closes = RootWindowManagerDouble::Get().close_all_forced;

  QuitItem()->PerformAction();
  EXPECT_EQ(closes, std::vector<bool>{false});

  application_->Terminate(nullptr);
  EXPECT_EQ(closes, (std::vector<bool>{false, false}));

  // The system's quit request arrives through the main loop; the test process lives on.
  ASSERT_EQ(raise(SIGTERM), 0);
  // The request is handled in a later pass of the loop, so the wait ends as soon as the third
  // close is recorded and gives up after 3000 passes.
  for (int pass = 0; pass < 3000 && closes.size() < 3; ++pass)
    platform::RunLoop::RunOnce(0.01);
  EXPECT_EQ(closes, (std::vector<bool>{false, false, false}));
}

}  // namespace
