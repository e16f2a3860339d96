/*
 * Calls the text input client as a key event and an input method would, and checks what reaches a
 * mock browser host. Within KeyDown the client gathers what the input method does and sends the
 * outcome when the key event ends; outside it, marked text and commits go out at once. Other tests
 * read back the ranges, underlines and candidate rectangle that the client derives from the marked
 * text and the composition range. Expectations are set before the client is called, as gMock
 * requires.
 */
#include "browser/text_input_client_osr_mac.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "include/cef_client.h"
#include "include/cef_render_handler.h"
#include "tests/handler/cef_doubles.h"

namespace {

using client::CefTextInputClientOSRMac;
using platform::AttributedString;
using platform::kNotFound;
using platform::TextRange;
using testing::_;
using testing::ElementsAre;
using testing::Field;
using testing::Return;

MATCHER_P2(RangeIs, from, to, "") {
  return arg.from == uint32_t(from) && arg.to == uint32_t(to);
}
MATCHER(IsInvalidRange, "") {
  return arg == CefRange::InvalidRange();
}

// Answers GetScreenPoint with the view point moved by (1000, 500), or fails.
class ScreenPointRenderHandler : public CefRenderHandler {
 public:
  void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override {}
  bool GetScreenPoint(CefRefPtr<CefBrowser> browser, int view_x, int view_y, int& screen_x,
                      int& screen_y) override {
    // The point is filled in even when the call fails, so a client that ignored the result would
    // return a rectangle that is not empty.
    screen_x = view_x + 1000;
    screen_y = view_y + 500;
    return converts;
  }
  void OnPaint(CefRefPtr<CefBrowser>, cef_paint_element_type_t, const RectList&, const void*,
               int, int) override {}

  bool converts = true;
  IMPLEMENT_REFCOUNTING(ScreenPointRenderHandler);
};

class RenderClient : public CefClient {
 public:
  CefRefPtr<CefRenderHandler> GetRenderHandler() override { return render; }
  // Kept under its concrete type so that a test can change `converts` after the client already
  // uses the handler.
  CefRefPtr<ScreenPointRenderHandler> render = new ScreenPointRenderHandler();
  IMPLEMENT_REFCOUNTING(RenderClient);
};

class TextInputClientTest : public ::testing::Test {
 protected:
  TextInputClientTest() : client_(wired_.browser) {}

  // One key-down of `key_event`, in which `input_method` acts on the client.
  template <typename InputMethod>
  void KeyDown(InputMethod input_method, CefKeyEvent key_event = CefKeyEvent()) {
    // The order matters: the first call opens the key-down, the input method acts inside it, and
    // the last call decides from what was gathered whether the key, a commit or a composition
    // change goes out.
    client_.HandleKeyEventBeforeTextInputClient();
    input_method();
    client_.HandleKeyEventAfterTextInputClient(key_event);
  }

  // Declared before host_ and client_, which are initialised from it in declaration order.
  handler_test::WiredBrowser wired_;
  handler_test::MockBrowserHost& host_ = *wired_.host;
  CefTextInputClientOSRMac client_;
};

TEST_F(TextInputClientTest, PlainTypingSendsTheKeyAndItsCharacterAndKeypadClearOnlyTheKey) {
  testing::InSequence order;
  EXPECT_CALL(host_, SendKeyEvent(Field(&CefKeyEvent::type, KEYEVENT_KEYDOWN)));
  EXPECT_CALL(host_, SendKeyEvent(Field(&CefKeyEvent::type, KEYEVENT_CHAR)));
  EXPECT_CALL(host_, SendKeyEvent(Field(&CefKeyEvent::type, KEYEVENT_KEYDOWN)));
  EXPECT_CALL(host_, ImeCommitText(_, _, _)).Times(0);
  KeyDown([&] { client_.InsertText(std::string("a"), TextRange()); });
  CefKeyEvent clear;
  clear.modifiers = EVENTFLAG_IS_KEY_PAD;
  clear.native_key_code = 71;
  // The input method inserts nothing here, so the third expectation is met by the key-down alone
  // and none is left for a character event.
  KeyDown([] {}, clear);
}

TEST_F(TextInputClientTest, TextOfMoreThanOneByteInAKeyDownIsCommittedOnceWithoutKeyEvents) {
  EXPECT_CALL(host_, SendKeyEvent(_)).Times(0);
  // "é" is one character but two bytes in the UTF-8 string the client gets, so it is committed as
  // text and not sent as a key.
  EXPECT_CALL(host_, ImeCommitText(CefString(u"é"), IsInvalidRange(), 0));
  EXPECT_CALL(host_, ImeCommitText(CefString(u"你好"), IsInvalidRange(), 0));
  KeyDown([&] { client_.InsertText(std::string("é"), TextRange()); });
  // Two insertions in one key-down are joined into a single commit of "你好".
  KeyDown([&] {
    client_.InsertText(std::string("你"), TextRange());
    client_.InsertText(std::string("好"), TextRange());
  });
}

TEST_F(TextInputClientTest, AKeyThatEndsTheCompositionFinishesItOneAfterWhichItIsGoneCancelsIt) {
  EXPECT_CALL(host_, SendKeyEvent(_)).Times(0);
  // The client takes a location and a length, the host a start and an end: {2, 0} goes out as 2 to
  // 2, a caret after "ni".
  EXPECT_CALL(host_, ImeSetComposition(CefString(u"ni"), _, IsInvalidRange(), RangeIs(2, 2)))
      .Times(2);
  // UnmarkText keeps the composed text, so the composition is finished; setting empty marked text
  // with nothing inserted drops it, so it is cancelled.
  EXPECT_CALL(host_, ImeFinishComposingText(false));
  EXPECT_CALL(host_, ImeCancelComposition());
  const auto compose = [&] { client_.SetMarkedText(std::string("ni"), {2, 0}, TextRange()); };
  KeyDown(compose);
  EXPECT_TRUE(client_.HasMarkedText());
  KeyDown([&] { client_.UnmarkText(); });
  KeyDown(compose);
  // The input method takes the marked text away.
  KeyDown([&] { client_.SetMarkedText(std::string(), {0, 0}, TextRange()); });
  EXPECT_FALSE(client_.HasMarkedText());
}

TEST_F(TextInputClientTest, OutsideAKeyDownMarkedTextAndCommitsGoOutAtOnce) {
  testing::InSequence order;
  // The replacement range {3, 2} becomes 3 to 5 and the selection {1, 1} becomes 1 to 2.
  EXPECT_CALL(host_, ImeSetComposition(CefString(u"ka"), _, RangeIs(3, 5), RangeIs(1, 2)));
  // A commit whose range is "not found" replaces no range.
  EXPECT_CALL(host_, ImeCommitText(CefString(u"か"), IsInvalidRange(), 0));
  EXPECT_CALL(host_, ImeCommitText(CefString(u"x"), RangeIs(4, 6), 0));
  EXPECT_CALL(host_, ImeFinishComposingText(false));
  client_.SetMarkedText(std::string("ka"), {1, 1}, {3, 2});
  EXPECT_TRUE(client_.HasMarkedText());
  client_.InsertText(std::string("か"), {kNotFound, 0});
  EXPECT_FALSE(client_.HasMarkedText());
  client_.InsertText(std::string("x"), {4, 2});
  // The earlier commit already cleared the marked text, yet outside a key-down the finish is still
  // sent.
  client_.UnmarkText();
}

TEST_F(TextInputClientTest, UnderlinesComeFromTheMarkedTextsAttributes) {
  std::vector<CefCompositionUnderline> underlines;
  // Each call overwrites `underlines`, so the checks below see just the latest composition.
  EXPECT_CALL(host_, ImeSetComposition(_, _, _, _))
      .WillRepeatedly(testing::SaveArg<1>(&underlines));
  client_.SetMarkedText(std::string("abc"), {0, 0}, TextRange());
  // Text without attributes gets one thin, opaque black underline over its whole length.
  ASSERT_EQ(underlines.size(), 1u);
  EXPECT_THAT(underlines[0].range, RangeIs(0, 3));
  EXPECT_EQ(underlines[0].color, 0xFF000000u);
  EXPECT_EQ(underlines[0].thick, 0);

  AttributedString marked{"abcdef", {}};
  // Three runs give two underlines: the one with no attributes is skipped. A run without a colour
  // falls back to black, and the value 2 makes the underline thick.
  marked.runs.push_back({{0, 2}, {1, std::nullopt}});
  marked.runs.push_back({{2, 1}, {}});
  marked.runs.push_back({{3, 3}, {2, platform::Color{1.0f, 0.5f, 0.0f, 1.0f}}});
  client_.SetMarkedText(marked, {0, 0}, TextRange());
  ASSERT_EQ(underlines.size(), 2u);
  EXPECT_THAT(underlines[0].range, RangeIs(0, 2));
  EXPECT_EQ(underlines[0].color, 0xFF000000u);
  EXPECT_THAT(underlines[1].range, RangeIs(3, 6));
  // Red 1.0 gives FF, green 0.5 gives 127.5, rounded up to 80 in hex, and blue 0 gives 00, below
  // an alpha of FF.
  EXPECT_EQ(underlines[1].color, 0xFFFF8000u);
  EXPECT_EQ(underlines[1].thick, 1);
  EXPECT_EQ(underlines[1].background_color, 0u);
}

TEST_F(TextInputClientTest, RangesAnswerNotFoundWhenEmptyOrWithoutMarkedText) {
  EXPECT_EQ(client_.MarkedRange(), (TextRange{kNotFound, 0}));
  // The marked range takes its location from here, not from the marked text: 4 to 7 is read back
  // as location 4, length 3.
  client_.ChangeCompositionRange(CefRange(4, 7), {});
  client_.SetMarkedText(std::string("abc"), {1, 0}, TextRange());
  EXPECT_EQ(client_.MarkedRange(), (TextRange{4, 3}));
  // An empty selection answers "not found" even though its location 1 is known; with length 2 the
  // same location is returned.
  EXPECT_EQ(client_.SelectedRange(), (TextRange{kNotFound, 0}));
  client_.SetMarkedText(std::string("abc"), {1, 2}, TextRange());
  EXPECT_EQ(client_.SelectedRange(), (TextRange{1, 2}));
  EXPECT_THAT(client_.ValidAttributesForMarkedText(),
              ElementsAre("NSUnderline", "NSUnderlineColor", "NSMarkedClauseSegment",
                          "NSTextInputReplacementRangeAttributeName"));
}

TEST_F(TextInputClientTest, TheCandidateRectangleIsTheCharactersBoundsOnScreen) {
  CefRefPtr<RenderClient> render_client = new RenderClient();
  ON_CALL(host_, GetClient()).WillByDefault(Return(render_client));
  // One rectangle for each character, at 10 and 11. The client moves the origin to the screen and
  // then up by the height: 600 + 500 - 20 = 1080 for the first, 6 + 500 - 20 = 486 for the second.
  client_.ChangeCompositionRange(CefRange(10, 12), {CefRect(5, 600, 8, 20), CefRect(13, 6, 8, 20)});
  client_.SetMarkedText(std::string("ab"), {0, 0}, TextRange());

  TextRange actual;
  // Not found: the composition's start.
  EXPECT_EQ(client_.FirstRectForCharacterRange({kNotFound, 1}, &actual),
            (platform::Rect{1005, 1080, 8, 20}));
  // The range reported back starts at 0 in place of "not found" and keeps the length asked for.
  EXPECT_EQ(actual, (TextRange{0, 1}));
  // Location 11 less the composition's start 10 picks the second rectangle. The actual range is
  // optional, so null is accepted.
  EXPECT_EQ(client_.FirstRectForCharacterRange({11, 1}, nullptr),
            (platform::Rect{1013, 486, 8, 20}));
  // Outside the composition, or when the point cannot be converted: an empty rectangle.
  EXPECT_EQ(client_.FirstRectForCharacterRange({30, 1}, nullptr), platform::Rect());
  render_client->render->converts = false;
  // Location 10 lies inside the composition, so the empty answer comes from the failed conversion
  // alone.
  EXPECT_EQ(client_.FirstRectForCharacterRange({10, 1}, nullptr), platform::Rect());
}

TEST_F(TextInputClientTest, OnceDetachedNothingIsSent) {
  EXPECT_CALL(host_, SendKeyEvent(_)).Times(0);
  EXPECT_CALL(host_, ImeSetComposition(_, _, _, _)).Times(0);
  EXPECT_CALL(host_, ImeCommitText(_, _, _)).Times(0);
  // The render handler is found through GetClient, so a detached client must answer the rectangle
  // without asking the host.
  EXPECT_CALL(host_, GetClient()).Times(0);
  client_.Detach();
  KeyDown([&] { client_.InsertText(std::string("a"), TextRange()); });
  client_.SetMarkedText(std::string("ni"), {2, 0}, TextRange());
  client_.InsertText(std::string("你"), TextRange());
  EXPECT_EQ(client_.FirstRectForCharacterRange({0, 1}, nullptr), platform::Rect());
}

TEST(TextInputRangesTest, RangesAndColoursAsTheEngineTakesThem) {
  EXPECT_EQ(client::ToCefRange({kNotFound, 0}), CefRange::InvalidRange());
  EXPECT_EQ(client::ToCefRange({kNotFound - 3, 5}), CefRange::InvalidRange());
  // The end, 0xFFFFFFF0 + 0x20, does not fit in 32 bits and would wrap to 0x10, before the start,
  // so the range is invalid.
  EXPECT_EQ(client::ToCefRange({0xFFFFFFF0u, 0x20}), CefRange::InvalidRange());
  EXPECT_EQ(client::ToCefRange({2, 3}), CefRange(2, 5));
  // Components are clamped to 0 and 1 before scaling: 1.2 gives FF and -0.1 gives 00, while 0.5
  // rounds to 80.
  EXPECT_EQ(client::ToArgb({0.5f, 1.2f, -0.1f, 1.0f}), 0xFF80FF00u);
}

}  // namespace
