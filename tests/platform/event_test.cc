#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/event.h"
#include "platform/menu.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"

namespace platform {
namespace {

// What a view was handed.
struct Received {
  std::string hook;
  EventType type;
  uint64_t flags;
  uint16_t key_code;
  std::string characters;
  std::string ignoring_modifiers;
  Point in_view;
  int button;
  int clicks;
  double delta_y;
};

class RecordingView : public View {
 public:
  using View::View;

  bool AcceptsFirstResponder() const override { return true; }
  void KeyDown(const Event& event) override {
    Record("key-down", event);
    if (pass_keys_on)
      View::KeyDown(event);
  }
  void KeyUp(const Event& event) override { Record("key-up", event); }
  void FlagsChanged(const Event& event) override { Record("flags", event); }
  void MouseDown(const Event& event) override { Record("down", event); }
  void MouseUp(const Event& event) override { Record("up", event); }
  void MouseDragged(const Event& event) override { Record("dragged", event); }
  void ScrollWheel(const Event& event) override { Record("wheel", event); }

  bool pass_keys_on = false;
  std::vector<Received> received;

 private:
  void Record(const std::string& hook, const Event& event) {
    received.push_back({hook, event.Type(), event.ModifierFlags(), event.KeyCode(),
                        event.Characters(), event.CharactersIgnoringModifiers(),
                        event.LocationInView(*this), event.ButtonNumber(), event.ClickCount(),
                        event.ScrollingDeltaY()});
  }
};

class TerminateRecordingApplication : public Application {
 public:
  void SendEvent(Event& event) override {
    ++events_sent;
    Application::SendEvent(event);
  }
  void Terminate(void* sender) override { ++terminate_requests; }
  int events_sent = 0;
  int terminate_requests = 0;
};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::Create({0, 0, 400, 300}, kWindowStyleMaskBorderless);
    view_ = std::make_shared<RecordingView>(Rect{100, 50, 200, 100});
    window_->ContentView()->AddSubview(view_);
    window_->MakeKeyAndOrderFront();
    ASSERT_TRUE(window_->MakeFirstResponder(view_.get()));
  }
  void TearDown() override { window_->Close(); }

  // What the view got for one key press.
  Received Press(const std::string& keys) {
    view_->received.clear();
    EXPECT_TRUE(testing::SendKey(*window_, keys, testing::KeyAction::kPress)) << keys;
    EXPECT_EQ(view_->received.size(), 1u) << keys;
    return view_->received.empty() ? Received{} : view_->received.back();
  }

  std::shared_ptr<Window> window_;
  std::shared_ptr<RecordingView> view_;
};

TEST_F(EventTest, LinuxKeysArriveWithMacKeyCodesAndModifierRoles) {
  struct Case {
    std::string keys;
    uint16_t key_code;
    uint64_t flags;
    std::string characters;
  };
  const Case cases[] = {
      {"Ctrl+W", 13, kEventModifierFlagCommand, "w"},
      {"Ctrl+Q", 12, kEventModifierFlagCommand, "q"},
      {"Esc", kKeyCodeEscape, 0, "\x1b"},
      {"Return", kKeyCodeReturn, 0, "\r"},
      {"Tab", kKeyCodeTab, 0, "\t"},
      {"Backspace", kKeyCodeDelete, 0, "\x7f"},
      {"Space", kKeyCodeSpace, 0, " "},
      {"Meta+A", 0, kEventModifierFlagControl, "a"},
      {"Alt+X", 7, kEventModifierFlagOption, "x"},
      {"Ctrl+Shift+3", 20, kEventModifierFlagCommand | kEventModifierFlagShift, "#"},
      {"CapsLock+B", 11, kEventModifierFlagCapsLock, "B"},
      {"Left", 123, 0, "\xef\x9c\x82"},  // U+F702
      {"F5", 96, 0, "\xef\x9c\x88"},     // U+F708
      {"7", 26, 0, "7"},
  };
  for (const Case& c : cases) {
    const Received received = Press(c.keys);
    EXPECT_EQ(received.type, EventType::kKeyDown) << c.keys;
    EXPECT_EQ(received.key_code, c.key_code) << c.keys;
    EXPECT_EQ(received.flags, c.flags) << c.keys;
    EXPECT_EQ(received.characters, c.characters) << c.keys;
  }
  EXPECT_EQ(Press("Shift+Ctrl+W").ignoring_modifiers, "W");
  EXPECT_EQ(Press("Alt+Shift+2").ignoring_modifiers, "@");
}

TEST_F(EventTest, ModifierKeysAloneChangeFlags) {
  const Received ctrl = Press("Ctrl");
  EXPECT_EQ(ctrl.type, EventType::kFlagsChanged);
  EXPECT_EQ(ctrl.key_code, 55);  // the Command key's code
  EXPECT_EQ(Press("Meta").key_code, 59);
  EXPECT_EQ(Press("Alt").key_code, 58);
}

TEST_F(EventTest, KeysThatNoViewTakesAreTheMainMenusKeyEquivalents) {
  auto* application = dynamic_cast<TerminateRecordingApplication*>(
      Application::SharedApplication<TerminateRecordingApplication>());
  ASSERT_NE(application, nullptr);
  auto menu = std::make_shared<Menu>("Main");
  menu->AddItemWithTitle("Quit", [application] { application->Terminate(nullptr); }, "q");
  application->SetMainMenu(menu);
  view_->pass_keys_on = true;

  testing::SendKey(*window_, "Q");
  testing::SendKey(*window_, "Ctrl+Shift+Q");
  EXPECT_EQ(application->terminate_requests, 0);
  testing::SendKey(*window_, "Ctrl+Q");
  EXPECT_EQ(application->terminate_requests, 1);
  EXPECT_EQ(application->events_sent, 6);  // press and release of each stroke
  application->SetMainMenu(nullptr);
}

TEST_F(EventTest, MouseEventsCarryViewLocationButtonAndClicks) {
  testing::SendMouse(*window_, testing::MouseAction::kPress, {110, 70}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kMove, {120, 80}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kRelease, {120, 80}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kDoubleClick, {120, 80}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kPress, {150, 60}, 1);
  testing::SendScrollWheel(*window_, {150, 60}, 0, 2);
  testing::SendMouse(*window_, testing::MouseAction::kPress, {20, 20}, 0);  // outside the view

  const std::vector<Received>& got = view_->received;
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].type, EventType::kLeftMouseDown);
  EXPECT_EQ(got[0].in_view, (Point{10, 20}));
  EXPECT_EQ(got[0].clicks, 1);
  EXPECT_EQ(got[1].type, EventType::kLeftMouseDragged);
  EXPECT_EQ(got[1].in_view, (Point{20, 30}));
  EXPECT_EQ(got[2].type, EventType::kLeftMouseUp);
  EXPECT_EQ(got[3].clicks, 2);
  EXPECT_EQ(got[4].type, EventType::kRightMouseDown);
  EXPECT_EQ(got[4].button, 1);
  EXPECT_EQ(got[5].type, EventType::kScrollWheel);
  EXPECT_EQ(got[5].delta_y, 2);
}

}  // namespace
}  // namespace platform
