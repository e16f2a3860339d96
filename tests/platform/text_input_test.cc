/*
 * Drives typed keys and input method events into a real window and checks how they arrive at the
 * text input client of the focused view. Events go to the window, which hands them to its first
 * responder; TypingView passes keys to its input context, and the context calls RecordingClient,
 * which writes each call down as a short string. The tests then compare the whole list, so order
 * and extra calls count too. The last test stands apart and checks how attributed strings measure
 * length and find runs.
 */
#include "platform/text_input.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/event.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"
#include "tests/platform/run_loop_for_test.h"

namespace platform {
namespace {

// Records what the input method tells it; its caret shows at `caret` on screen.
class RecordingClient : public TextInputClient {
 public:
  void InsertText(const InputText& text, const TextRange& replacement_range) override {
    // Expects plain text: std::get throws if the context ever inserts an attributed string.
    calls.push_back("insert " + std::get<std::string>(text));
  }
  void SetMarkedText(const InputText& text, const TextRange& selected_range,
                     const TextRange& replacement_range) override {
    // Marked text may come in either form, and only the attributed one carries runs to log. For
    // "ni" with the cursor at its end the entry is "mark ni at 2 underline 0+2".
    const auto* attributed = std::get_if<AttributedString>(&text);
    const std::string plain = attributed ? attributed->string : std::get<std::string>(text);
    // Empty marked text means that the composition is over.
    marked = !plain.empty();
    std::string call = "mark " + plain + " at " + std::to_string(selected_range.location);
    if (attributed) {
      for (const AttributedString::Run& run : attributed->runs)
        call += " underline " + std::to_string(run.range.location) + "+" +
                std::to_string(run.range.length);
    }
    calls.push_back(call);
  }
  void UnmarkText() override { calls.push_back("unmark"); }
  bool HasMarkedText() override { return marked; }
  // A fixed range, whatever was marked, so that the caret test can recognize it among the asked
  // ranges.
  TextRange MarkedRange() override { return {0, 2}; }
  // kNotFound reports that there is no selection, which makes the context fall back on the marked
  // range.
  TextRange SelectedRange() override { return {kNotFound, 0}; }
  std::vector<std::string> ValidAttributesForMarkedText() override { return {}; }
  std::optional<AttributedString> AttributedSubstringForProposedRange(
      const TextRange& range, TextRange* actual_range) override {
    return std::nullopt;
  }
  size_t CharacterIndexForPoint(const Point& screen_point) override { return kNotFound; }
  Rect FirstRectForCharacterRange(const TextRange& range, TextRange* actual_range) override {
    asked_ranges.push_back(range);
    return caret;
  }
  void DoCommandBySelector(const std::string& selector) override {
    calls.push_back("command " + selector);
  }

  bool marked = false;
  Rect caret;
  std::vector<std::string> calls;
  std::vector<TextRange> asked_ranges;
};

// Takes typed text through its input context.
class TypingView : public View {
 public:
  using View::View;
  bool AcceptsFirstResponder() const override { return true; }
  TextInputContext* InputContext() override { return &context; }
  // Keeps the context's answer for each key, so a test can tell a key that was consumed from one
  // that was passed over.
  void KeyDown(const Event& event) override { handled.push_back(context.HandleEvent(event)); }

  // Declared before the context, which holds a pointer to it: members are built in this order and
  // destroyed in reverse, so the client outlives the context.
  RecordingClient client;
  TextInputContext context{&client};
  std::vector<bool> handled;
};

// Takes the keyboard focus but no text.
class KeyView : public View {
 public:
  using View::View;
  bool AcceptsFirstResponder() const override { return true; }
};

// Gives each test a key window whose first responder is a TypingView; without that focus neither
// keys nor input method events would reach the client.
class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::Create({0, 0, 400, 300}, kWindowStyleMaskBorderless);
    view_ = std::make_shared<TypingView>(Rect{100, 50, 200, 100});
    window_->ContentView()->AddSubview(view_);
    window_->MakeKeyAndOrderFront();
    ASSERT_TRUE(window_->MakeFirstResponder(view_.get()));
  }
  void TearDown() override { window_->Close(); }

  std::shared_ptr<Window> window_;
  std::shared_ptr<TypingView> view_;
};

TEST_F(TextInputTest, KeysThatTypeTextAreInsertedOthersBecomeCommands) {
  for (const char* keys : {"a", "Shift+B", "Return", "Left", "Backspace", "Esc"})
    ASSERT_TRUE(testing::SendKey(*window_, keys, testing::KeyAction::kPress));
  EXPECT_EQ(view_->client.calls,
            (std::vector<std::string>{"insert a", "insert B", "command insertNewline:",
                                      "command moveLeft:", "command deleteBackward:",
                                      "command cancelOperation:"}));
  // Commands count as handled just like inserted text, so all six keys give true.
  EXPECT_EQ(view_->handled, std::vector<bool>(6, true));
}

TEST_F(TextInputTest, QtRunsTheInputMethodForAFocusedViewWhileItHasAnInputContext) {
  // Qt tells the focused widget of an active window that it has the focus.
  ASSERT_TRUE(RunUntil([&] { return window_->IsKeyWindow(); }));
  EXPECT_TRUE(testing::InputMethodEnabled(*window_));
  // Has no InputContext override, so moving the focus to it should switch the input method off,
  // and moving it back should switch it on again.
  auto keys = std::make_shared<KeyView>(Rect{0, 0, 50, 50});
  window_->ContentView()->AddSubview(keys);
  ASSERT_TRUE(window_->MakeFirstResponder(keys.get()));
  EXPECT_FALSE(testing::InputMethodEnabled(*window_));
  ASSERT_TRUE(window_->MakeFirstResponder(view_.get()));
  EXPECT_TRUE(testing::InputMethodEnabled(*window_));
}

TEST_F(TextInputTest, TheInputMethodsCompositionsAndCommitsReachTheFocusedViewsClient) {
  // No cursor position is given here, so it falls at the end of the text, 2. The next event passes
  // 1 explicitly and is logged as "at 1", while its underline still spans all three letters.
  ASSERT_TRUE(testing::SendInputMethodEvent(*window_, "ni", ""));
  ASSERT_TRUE(testing::SendInputMethodEvent(*window_, "nih", "", 1));
  // A commit arrives as an insert alone, with no unmark call or empty mark before it.
  ASSERT_TRUE(testing::SendInputMethodEvent(*window_, "", "你好"));
  ASSERT_TRUE(testing::SendInputMethodEvent(*window_, "x", ""));
  // An empty event takes the composition away.
  ASSERT_TRUE(testing::SendInputMethodEvent(*window_, "", ""));
  EXPECT_EQ(view_->client.calls,
            (std::vector<std::string>{"mark ni at 2 underline 0+2", "mark nih at 1 underline 0+3",
                                      "insert 你好", "mark x at 1 underline 0+1", "mark  at 0"}));
}

TEST_F(TextInputTest, TheCaretTheInputMethodIsToldIsTheClientsCharacterRectangle) {
  const Rect content = window_->ConvertRectToScreen(window_->ContentView()->Bounds());
  // The client answers in screen coordinates, but the expected rectangle is relative to the
  // content. Adding the content's origin here means that a missing conversion shows up whenever
  // the window isn't at the screen's origin.
  view_->client.caret = {content.x + 120, content.y + 80, 6, 18};
  const std::optional<Rect> caret = testing::InputMethodCaretRect(*window_);
  ASSERT_TRUE(caret);
  EXPECT_EQ(*caret, (Rect{120, 80, 6, 18}));
  // No selection: the marked text's range.
  ASSERT_FALSE(view_->client.asked_ranges.empty());
  EXPECT_EQ(view_->client.asked_ranges.back(), (TextRange{0, 2}));
}

TEST(AttributedStringTest, LengthsAreInUtf16UnitsAndAttributesComeByLongestRuns) {
  // The first two characters take one UTF-16 unit each and the emoji takes a surrogate pair: 1 + 1
  // + 2 = 4.
  EXPECT_EQ((AttributedString{"a你😀", {}}).Length(), 4u);
  AttributedString text{"abcdefgh", {}};
  // Styled text covers indices 2 to 4 and index 6, which leaves plain gaps at 0 to 1, 5 and 7.
  text.runs.push_back({{2, 3}, {1, std::nullopt}});
  text.runs.push_back({{6, 1}, {2, Color::Black()}});
  const struct {
    size_t index;
    TextRange in_range;
    TextRange effective;
    std::optional<int> style;
  } cases[] = {
      {0, {0, 8}, {0, 2}, std::nullopt}, {3, {0, 8}, {2, 3}, 1}, {3, {3, 5}, {3, 2}, 1},
      {5, {5, 3}, {5, 1}, std::nullopt}, {6, {0, 8}, {6, 1}, 2}, {7, {7, 1}, {7, 1}, std::nullopt},
  };
  // The effective range is the run or gap around the index, clipped to in_range. Index 3 lies in
  // the run {2, 3}; searched within {3, 5} it loses its first unit and becomes {3, 2}. A gap is
  // reported the same way, but without a style: index 5 gives {5, 1}.
  for (const auto& c : cases) {
    TextRange effective;
    EXPECT_EQ(text.AttributesAtIndex(c.index, &effective, c.in_range).underline_style, c.style)
        << c.index;
    EXPECT_EQ(effective, c.effective) << c.index;
  }
}

}  // namespace
}  // namespace platform
