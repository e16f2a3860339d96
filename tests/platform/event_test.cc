/*
 * Sends synthetic key, mouse, wheel and touch input to a window and compares what a view receives
 * with literal expectations. The fixture makes a RecordingView the first responder of a borderless
 * window, so key strokes reach its hooks, while pointer input reaches it by location. Each hook
 * copies the event's values into a vector, which the test reads after the input helper has
 * returned. The main menu test goes one step further: its view passes keys on, and a counting
 * application object shows which of them chose the Quit item.
 */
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
  // Record fills these fields by position, so a new or moved field needs the same change in its
  // braces.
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

// Keeps plain copies of each event's values rather than the events, so tests can look at them long
// after the hook has returned.
class RecordingView : public View {
 public:
  using View::View;

  // SetUp asserts that the window takes this view as first responder, which is how keys sent to
  // the window come here.
  bool AcceptsFirstResponder() const override { return true; }
  void KeyDown(const Event& event) override {
    Record("key-down", event);
    // Off by default, so the base class does not see the key and its handling cannot lead to a
    // menu item.
    if (pass_keys_on)
      View::KeyDown(event);
  }
  void KeyUp(const Event& event) override { Record("key-up", event); }
  void FlagsChanged(const Event& event) override { Record("flags", event); }
  void MouseDown(const Event& event) override { Record("down", event); }
  void MouseUp(const Event& event) override { Record("up", event); }
  void MouseDragged(const Event& event) override { Record("dragged", event); }
  void ScrollWheel(const Event& event) override {
    // A wheel event adds one entry to each of three vectors, so equal indexes in phases and
    // point_deltas describe the same event.
    Record("wheel", event);
    phases.push_back(event.Phase());
    point_deltas.push_back(event.ScrollingPointDeltaY());
  }
  void TouchesBegan(const Event& event) override { RecordTouches("began", event); }
  void TouchesMoved(const Event& event) override { RecordTouches("moved", event); }
  void TouchesEnded(const Event& event) override { RecordTouches("ended", event); }

  bool pass_keys_on = false;
  std::vector<Received> received;
  std::vector<unsigned> phases;
  std::vector<double> point_deltas;
  // "began 7 0.25,0.5": the hook, then each touch of its phase with its position.
  std::vector<std::string> touches;

 private:
  void RecordTouches(const std::string& hook, const Event& event) {
    // Any hook name other than "began" and "moved" selects the ended phase, so a fourth touch hook
    // would need its own branch here.
    const unsigned phase = hook == "began"   ? kTouchPhaseBegan
                           : hook == "moved" ? kTouchPhaseMoved
                                             : kTouchPhaseEnded;
    std::string line = hook;
    for (const Touch& touch : event.TouchesMatchingPhase(phase, *this)) {
      // snprintf cuts an entry that does not fit instead of writing past the buffer. Two decimals
      // are enough for the fractions the tests use, such as 0.25.
      char position[64];
      snprintf(position, sizeof(position), " %d %.2f,%.2f", touch.identity,
               touch.normalized_position.x, touch.normalized_position.y);
      line += position;
    }
    touches.push_back(line);
  }

  // The location is converted to this view's own coordinates here: with the view at (100, 50), the
  // window point (110, 70) is stored as (10, 20).
  void Record(const std::string& hook, const Event& event) {
    received.push_back({hook, event.Type(), event.ModifierFlags(), event.KeyCode(),
                        event.Characters(), event.CharactersIgnoringModifiers(),
                        event.LocationInView(*this), event.ButtonNumber(), event.ClickCount(),
                        event.ScrollingDeltaY()});
  }
};

// Counts events on their way to the normal dispatch, which still takes place. Terminate is
// replaced by a counter, so choosing Quit leaves the test process running.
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
    // A fatal failure here makes gtest skip the test body, so no test runs with a view that cannot
    // get keys.
    ASSERT_TRUE(window_->MakeFirstResponder(view_.get()));
  }
  void TearDown() override { window_->Close(); }

  // What the view got for one key press.
  Received Press(const std::string& keys) {
    // Drops what earlier input left, so that the one record expected below belongs to this stroke.
    // "Ctrl+W" must therefore arrive as a single event, without a separate one for Ctrl.
    view_->received.clear();
    EXPECT_TRUE(testing::SendKey(*window_, keys, testing::KeyAction::kPress)) << keys;
    EXPECT_EQ(view_->received.size(), 1u) << keys;
    // The size check above does not stop the function, so an empty vector must not reach back();
    // the caller then compares against a value-initialized record.
    return view_->received.empty() ? Received{} : view_->received.back();
  }

  std::shared_ptr<Window> window_;
  std::shared_ptr<RecordingView> view_;
};

TEST_F(EventTest, LinuxKeysArriveWithMacKeyCodesAndModifierRoles) {
  // The table pins the role swap: Ctrl arrives as Command, Meta as Control and Alt as Option.
  // Characters already reflect Shift and Caps Lock, so Ctrl+Shift+3 gives "#" and CapsLock+B gives
  // "B", while the key code stays that of the key. Arrow and function keys carry private-use code
  // points in UTF-8.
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
  // Ignoring modifiers leaves Shift in effect: Shift+Ctrl+W gives "W" and Alt+Shift+2 gives "@".
  EXPECT_EQ(Press("Shift+Ctrl+W").ignoring_modifiers, "W");
  EXPECT_EQ(Press("Alt+Shift+2").ignoring_modifiers, "@");
}

TEST_F(EventTest, ModifierKeysAloneChangeFlags) {
  // A modifier pressed alone arrives as a change of flags, not as a key-down, and its key code
  // follows the swapped role.
  const Received ctrl = Press("Ctrl");
  EXPECT_EQ(ctrl.type, EventType::kFlagsChanged);
  EXPECT_EQ(ctrl.key_code, 55);  // the Command key's code
  EXPECT_EQ(Press("Meta").key_code, 59);
  EXPECT_EQ(Press("Alt").key_code, 58);
  // Held while pressed, no longer when released.
  EXPECT_EQ(Press("Shift").flags, kEventModifierFlagShift);
  // Press left its own record behind; without this the release would be the second entry.
  view_->received.clear();
  testing::SendKey(*window_, "Shift", testing::KeyAction::kRelease);
  ASSERT_EQ(view_->received.size(), 1u);
  EXPECT_EQ(view_->received[0].type, EventType::kFlagsChanged);
  EXPECT_EQ(view_->received[0].flags, 0u);
}

TEST_F(EventTest, KeysThatNoViewTakesAreTheMainMenusKeyEquivalents) {
  // The cast gives null if the shared application already exists with another type, and the
  // assertion below then ends the test before the pointer is used.
  auto* application = dynamic_cast<TerminateRecordingApplication*>(
      Application::SharedApplication<TerminateRecordingApplication>());
  ASSERT_NE(application, nullptr);
  auto menu = std::make_shared<Menu>("Main");
  menu->AddItemWithTitle("Quit", [application] { application->Terminate(nullptr); }, "q");
  application->SetMainMenu(menu);
  // From here the view records each key-down and hands it to the base class, which lets the menu
  // get its turn.
  view_->pass_keys_on = true;

  // Neither stroke matches the item's "q" equivalent: the first lacks Command, the second has
  // Shift in addition.
  testing::SendKey(*window_, "Q");
  testing::SendKey(*window_, "Ctrl+Shift+Q");
  EXPECT_EQ(application->terminate_requests, 0);
  testing::SendKey(*window_, "Ctrl+Q");
  EXPECT_EQ(application->terminate_requests, 1);
  // Three strokes of two events each make 6. The counter is not reset, so no event may have gone
  // through this application object before.
  EXPECT_EQ(application->events_sent, 6);  // press and release of each stroke
  // The application object outlives this test, and its menu would otherwise still be there for
  // later ones.
  application->SetMainMenu(nullptr);
}

TEST_F(EventTest, MouseEventsCarryViewLocationButtonAndClicks) {
  // Points are in window coordinates, so the view's origin (100, 50) is subtracted: (110, 70)
  // becomes (10, 20) and (120, 80) becomes (20, 30). The move follows a press of the same button
  // and so arrives as a drag.
  testing::SendMouse(*window_, testing::MouseAction::kPress, {110, 70}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kMove, {120, 80}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kRelease, {120, 80}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kDoubleClick, {120, 80}, 0);
  testing::SendMouse(*window_, testing::MouseAction::kPress, {150, 60}, 1);
  testing::SendScrollWheel(*window_, {150, 60}, 0, 2);
  testing::SendMouse(*window_, testing::MouseAction::kPress, {20, 20}, 0);  // outside the view

  const std::vector<Received>& got = view_->received;
  // Seven inputs were sent; the last press, at (20, 20), misses the view and leaves no record. The
  // size must hold before the indexing below.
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

namespace platform {
namespace {

TEST_F(EventTest, WheelEventsCarryTheirGesturePhaseAndLocalMonitorsSeeThemFirst) {
  std::vector<std::string> seen;
  // The callback notes how many wheel events the view has had so far. "before 0" on the first
  // event shows that the monitor ran ahead of the view.
  const Event::MonitorId monitor = Event::AddLocalMonitorForEventsMatchingMask(
      kEventMaskScrollWheel, [&](const Event& event) {
        seen.push_back("monitor " + std::to_string(event.Phase()) + " before " +
                       std::to_string(view_->phases.size()));
      });
  testing::SendScrollWheel(*window_, {150, 60}, 0, 1, kEventPhaseBegan);
  testing::SendScrollWheel(*window_, {150, 60}, 0, 2, kEventPhaseChanged);
  // A pointer move in the middle of the gesture is outside the monitor's mask and adds nothing to
  // `seen`.
  testing::SendMouse(*window_, testing::MouseAction::kMove, {150, 60}, -1);
  testing::SendScrollWheel(*window_, {150, 60}, 0, 1, kEventPhaseEnded);
  // The callback refers to locals of this test, so it must be gone before they are. The wheel
  // event after the removal reaches the view as a fourth phase but leaves `seen` at three entries.
  Event::RemoveMonitor(monitor);
  testing::SendScrollWheel(*window_, {150, 60}, 0, 1);

  EXPECT_EQ(view_->phases, (std::vector<unsigned>{kEventPhaseBegan, kEventPhaseChanged,
                                                  kEventPhaseEnded, kEventPhaseNone}));
  EXPECT_EQ(seen, (std::vector<std::string>{"monitor 1 before 0", "monitor 4 before 1",
                                            "monitor 8 before 2"}));
  // Notches without precise deltas count as 40 points each.
  EXPECT_EQ(view_->point_deltas, (std::vector<double>{40, 80, 40, 40}));
}

TEST_F(EventTest, TouchScreenTouchesReachTheTouchHooksOnlyWhereDirectTouchesAreAllowed) {
  // Refused by default: Qt makes mouse input of them.
  testing::SendTouch(*window_, testing::TouchAction::kPress, 1, {150, 75});
  testing::SendTouch(*window_, testing::TouchAction::kRelease, 1, {150, 75});
  EXPECT_TRUE(view_->touches.empty());
  // Checked before front(), which is undefined on an empty vector.
  ASSERT_FALSE(view_->received.empty());
  EXPECT_EQ(view_->received.front().type, EventType::kLeftMouseDown);

  view_->received.clear();
  // From here the same kind of input goes to the touch hooks instead, and the check at the end
  // shows that no mouse event is made of it as well.
  view_->SetAllowedTouchTypes(kTouchTypeMaskDirect);
  testing::SendTouch(*window_, testing::TouchAction::kPress, 7, {150, 75});
  // Normalized positions are fractions of the view: x is (250 - 100) / 200 = 0.75 and y is (125 -
  // 50) / 100 = 0.75.
  testing::SendTouch(*window_, testing::TouchAction::kMove, 7, {250, 125});
  testing::SendTouch(*window_, testing::TouchAction::kRelease, 7, {250, 125});
  // In the view (at 100, 50, 200 x 100): from its bottom left.
  EXPECT_EQ(view_->touches, (std::vector<std::string>{"began 7 0.25,0.25", "moved 7 0.75,0.75",
                                                      "ended 7 0.75,0.75"}));
  EXPECT_TRUE(view_->received.empty()) << "touches taken became mouse input too";
}

}  // namespace
}  // namespace platform
