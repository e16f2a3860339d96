#include <signal.h>
#include <stdio.h>

#include <string>
#include <vector>

#include <QAccessible>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/application_delegate.h"
#include "platform/main_thread.h"
#include "platform/run_loop.h"
#include "tests/platform/run_loop_for_test.h"

namespace platform {
namespace {

// Overrides the hooks as the product's application object does.
class TestApplication : public Application {
 public:
  // Application methods:
  void SendEvent(Event& event) override {
    ++events_sent;
    if (swallow_events)
      return;
    const bool was_handling = handling_send_event_;
    handling_send_event_ = true;
    Application::SendEvent(event);
    handling_send_event_ = was_handling;
  }
  bool IsHandlingSendEvent() const override { return handling_send_event_; }
  void SetHandlingSendEvent(bool handling) override { handling_send_event_ = handling; }
  void Terminate(void* sender) override {
    if (!intercept_terminate) {
      Application::Terminate(sender);
      return;
    }
    ++terminate_requests;
    Stop(nullptr);
  }
  void AccessibilitySetValue(int value, const std::string& attribute) override {
    accessibility_values.push_back(attribute + "=" + std::to_string(value));
  }

  int events_sent = 0;
  bool swallow_events = false;
  bool intercept_terminate = true;
  int terminate_requests = 0;
  std::vector<std::string> accessibility_values;

 private:
  bool handling_send_event_ = false;
};

class OtherApplication : public Application {};

TestApplication* App() {
  return dynamic_cast<TestApplication*>(Application::SharedApplication<TestApplication>());
}

// A window that records whether the application was inside SendEvent when keys arrived.
class KeyWindow : public QWindow {
 public:
  std::vector<bool> handling_when_pressed;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    handling_when_pressed.push_back(Application::Shared()->IsHandlingSendEvent());
  }
};

class RecordingDelegate : public ApplicationDelegate {
 public:
  void ApplicationDidFinishLaunching(Application* application) override { ++launches; }
  TerminateReply ApplicationShouldTerminate(Application* application) override {
    return reply;
  }

  int launches = 0;
  TerminateReply reply = TerminateReply::kNow;
};

// Runs first: nothing makes the shared object before the program does.
TEST(ApplicationTest, TheFirstSubclassAskedForBecomesTheOneSharedObject) {
  EXPECT_EQ(Application::Shared(), nullptr);
  Application* shared = Application::SharedApplication<TestApplication>();
  ASSERT_NE(dynamic_cast<TestApplication*>(shared), nullptr);
  EXPECT_EQ(Application::Shared(), shared);
  EXPECT_EQ(Application::SharedApplication<OtherApplication>(), shared);
  EXPECT_EQ(dynamic_cast<OtherApplication*>(Application::Shared()), nullptr);
}

TEST(ApplicationTest, WindowInputPassesThroughSendEvent) {
  RunLoop::RunOnce(0);  // Makes the Qt application.
  KeyWindow window;
  window.show();
  App()->events_sent = 0;
  QTest::keyPress(&window, Qt::Key_A);
  EXPECT_GE(App()->events_sent, 1);
  EXPECT_EQ(window.handling_when_pressed, std::vector<bool>{true});
  EXPECT_FALSE(App()->IsHandlingSendEvent());

  App()->swallow_events = true;
  QTest::keyPress(&window, Qt::Key_B);
  App()->swallow_events = false;
  EXPECT_EQ(window.handling_when_pressed.size(), 1u);
}

TEST(ApplicationTest, RunTellsTheDelegateOnceThatLaunchingFinished) {
  RecordingDelegate delegate;
  App()->SetDelegate(&delegate);
  for (int run = 0; run < 2; ++run) {
    PostToMainThread([] { Application::Shared()->Stop(nullptr); });
    App()->Run();
  }
  App()->SetDelegate(nullptr);
  EXPECT_EQ(delegate.launches, 1);
}

TEST(ApplicationTest, TerminationSignalAsksTheApplicationToTerminate) {
  App()->terminate_requests = 0;
  raise(SIGTERM);
  RunUntilQuit();
  EXPECT_EQ(App()->terminate_requests, 1);
}

TEST(ApplicationTest, AssistiveTechnologySetsTheEnhancedUserInterfaceAttribute) {
  App()->accessibility_values.clear();
  QAccessible::setActive(true);
  QAccessible::setActive(false);
  EXPECT_EQ(App()->accessibility_values,
            (std::vector<std::string>{"AXEnhancedUserInterface=1", "AXEnhancedUserInterface=0"}));
}

// Only the child of the death test makes an application object, so the test above still
// finds none, although death tests run first.
TEST(ApplicationDeathTest, BaseTerminateEndsTheProcessUnlessTheDelegateDeclines) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        App()->intercept_terminate = false;
        RecordingDelegate delegate;
        App()->SetDelegate(&delegate);
        for (TerminateReply reply : {TerminateReply::kCancel, TerminateReply::kLater}) {
          delegate.reply = reply;
          App()->Terminate(nullptr);
        }
        fprintf(stderr, "declined twice\n");
        delegate.reply = TerminateReply::kNow;
        App()->Terminate(nullptr);
        fprintf(stderr, "still running\n");
      },
      testing::ExitedWithCode(0), "^declined twice\n$");
}

}  // namespace
}  // namespace platform
