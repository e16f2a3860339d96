// What a window tells and lets its owner do beyond AppKit's basics: full-screen transitions,
// key hooks before the views, focus changes and modal children.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/button.h"
#include "platform/event.h"
#include "platform/run_loop.h"
#include "platform/screen.h"
#include "platform/test_input.h"
#include "platform/text_field.h"
#include "platform/window.h"
#include "platform/window_delegate.h"

namespace platform {
namespace {

// Logs the full-screen callbacks by name and focus changes as pairs of previous and current view.
// The pairs hold raw pointers that are only compared, so the views must still be alive when a test
// checks them.
class RecordingDelegate : public WindowDelegate {
 public:
  void WindowWillEnterFullScreen(Window* window) override { calls.push_back("will-enter"); }
  void WindowDidEnterFullScreen(Window* window) override { calls.push_back("did-enter"); }
  void WindowWillExitFullScreen(Window* window) override { calls.push_back("will-exit"); }
  void WindowDidExitFullScreen(Window* window) override { calls.push_back("did-exit"); }
  void WindowDidChangeFirstResponder(Window* window, View* previous, View* current) override {
    focus_changes.push_back({previous, current});
  }

  std::vector<std::string> calls;
  std::vector<std::pair<View*, View*>> focus_changes;
};

class WindowHooksTest : public ::testing::Test {
 protected:
  // Sets the delegate before the window is shown, then turns the run loop until the window is key.
  // The limit of 100 turns keeps a window that never becomes active from hanging the test.
  void SetUp() override {
    window_ = Window::Create({0, 0, 300, 200}, kWindowStyleMaskTitled);
    window_->SetDelegate(&delegate_);
    window_->MakeKeyAndOrderFront();
    // Clicks give the focus only inside the active window.
    for (int turn = 0; turn < 100 && !window_->IsKeyWindow(); ++turn)
      RunLoop::RunOnce(0.05);
  }
  void TearDown() override { window_->Close(); }

  // Returns the field so that the test can use it as a first responder or compare its address with
  // what the delegate recorded.
  std::shared_ptr<TextField> AddField(const Rect& frame) {
    auto field = std::make_shared<TextField>(frame);
    window_->ContentView()->AddSubview(field);
    return field;
  }

  // Declared before the window so that it is destroyed after it; the window holds a plain pointer
  // to it.
  RecordingDelegate delegate_;
  std::shared_ptr<Window> window_;
};

TEST_F(WindowHooksTest, AFullScreenTransitionTellsItsStartAndEnd) {
  window_->ToggleFullScreen();
  // Checked without turning the run loop, so the state must have changed by the time the toggle
  // returns.
  EXPECT_TRUE(window_->IsFullScreen());
  window_->ToggleFullScreen();
  EXPECT_FALSE(window_->IsFullScreen());
  EXPECT_EQ(delegate_.calls,
            (std::vector<std::string>{"will-enter", "did-enter", "will-exit", "did-exit"}));
}

TEST_F(WindowHooksTest, KeyHooksSeeKeysBeforeTheFieldAndMayKeepThemFromIt) {
  auto field = AddField({0, 0, 200, 24});
  ASSERT_TRUE(window_->MakeFirstResponder(field.get()));
  std::vector<std::string> seen;
  // Runs ahead of the first responder; returning true keeps the key from going further. Here only
  // "w" is held back, so it reaches neither the field's hook nor its text.
  window_->SetKeyEventHook([&](const Event& event) {
    seen.push_back("window " + event.Characters());
    return event.Characters() == "w";
  });
  field->SetKeyHook([&](const Event& event) {
    // Lets other kinds of event pass unrecorded, so the list holds one field entry for each key
    // press that gets this far.
    if (event.Type() != EventType::kKeyDown)
      return false;
    seen.push_back("field " + std::to_string(event.KeyCode()));
    return event.KeyCode() == kKeyCodeReturn;
  });
  bool submitted = false;
  field->SetAction([&] { submitted = true; });

  // "w" stops at the window hook. "a" passes both hooks, as key code 0 in the field's, and is
  // typed. Return passes the window hook as "\r" but is kept by the field's hook as key code 36,
  // so the action doesn't run.
  for (const char* key : {"w", "a", "Return"})
    testing::SendKey(*window_, key, testing::KeyAction::kPress);
  EXPECT_EQ(field->StringValue(), "a");
  EXPECT_FALSE(submitted);
  EXPECT_EQ(seen, (std::vector<std::string>{"window w", "window a", "field 0", "window \r",
                                            "field 36"}));

  // With the field's hook removed, the same key now triggers the action, which shows that the hook
  // alone had held it back.
  field->SetKeyHook(nullptr);
  testing::SendKey(*window_, "Return", testing::KeyAction::kPress);
  EXPECT_TRUE(submitted);
}

TEST_F(WindowHooksTest, TheDelegateHearsWhereTheKeyboardFocusGoes) {
  auto first = AddField({0, 100, 200, 24});
  auto second = AddField({0, 0, 200, 24});
  ASSERT_TRUE(window_->MakeFirstResponder(first.get()));
  // With the origin at the bottom left, y 12 falls inside the second field, which spans 0 to 24,
  // and well below the first, which starts at 100.
  testing::SendMouse(*window_, testing::MouseAction::kPress, {50, 12});
  testing::SendMouse(*window_, testing::MouseAction::kRelease, {50, 12});
  EXPECT_EQ(window_->FirstResponder(), second.get());
  // Both ways of moving the focus are reported, by call and by click. The first change has a null
  // previous view because nothing had the focus before it.
  EXPECT_EQ(delegate_.focus_changes,
            (std::vector<std::pair<View*, View*>>{{nullptr, first.get()},
                                                  {first.get(), second.get()}}));
}

TEST_F(WindowHooksTest, AWindowCentresOnItsScreenAboveItsMinimumSize) {
  window_->SetContentMinSize({250, 150});
  // Asks for less than the minimum in both directions, so the content must end up at exactly 250
  // by 150.
  window_->SetFrame({0, 0, 100, 100}, true);
  EXPECT_EQ(window_->ContentRect().GetSize(), (Size{250, 150}));
  window_->Center();
  // Centring is measured against the visible frame, not the whole screen, and with the window's
  // outer frame, title bar included.
  const Rect area = Screen::Main()->VisibleFrame();
  const Rect frame = window_->Frame();
  // Allows one unit of difference, since halving an odd leftover space can't give a whole
  // position.
  EXPECT_NEAR(frame.x + frame.width / 2, area.x + area.width / 2, 1);
  EXPECT_NEAR(frame.y + frame.height / 2, area.y + area.height / 2, 1);
}

TEST_F(WindowHooksTest, AModalChildTakesItsParentsInput) {
  auto button = std::make_shared<Button>(Rect{0, 0, 100, 30});
  window_->ContentView()->AddSubview(button);
  int clicks = 0;
  button->SetAction([&] { ++clicks; });
  // Presses and releases at the middle of the 100 by 30 button, so each call would count one click
  // if the window accepted input.
  auto click = [&] {
    testing::SendMouse(*window_, testing::MouseAction::kPress, {50, 15});
    testing::SendMouse(*window_, testing::MouseAction::kRelease, {50, 15});
  };
  auto child = Window::Create({50, 50, 100, 100}, kWindowStyleMaskTitled);
  // The second argument makes the child modal, which is what shuts off the parent's input while
  // the child is open.
  child->SetParentWindow(window_.get(), true);
  EXPECT_EQ(child->ParentWindow(), window_.get());
  child->MakeKeyAndOrderFront();
  click();
  child->Close();
  click();
  // The click made while the child was open is lost, not queued, and the one after its closing
  // gets through: 0 + 1 = 1.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
