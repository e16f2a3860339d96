/*
 * Tests a windowed browser view from both ends: real input is sent to a platform window, and the
 * result is read back from the page, the window's pixels or the pop-up menu. The fixture starts
 * the engine, the client, the browser and the window; ShowPage then makes the view, attaches it
 * and loads a page. The pages keep what they receive in script variables, which the tests read
 * with Evaluate. Handlers that record and decide are put on the client before ShowPage, so they
 * also see what loading the page sets off. Engine and page work on their own time, so most results
 * are waited for with RunUntil.
 */
#include "libcef/view/browser_view.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/layer.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "view/test_client.h"
#include "view/view_test_support.h"

namespace cef_internal::testing {
namespace {

// A windowed browser view filling a 400 x 300 window, over a real page.
class BrowserViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.AddPage("/colour",
                    "<body style='margin:0;background:rgb(200,30,40)'></body>");
    // Each key pressed is kept by name, with "^" added when Control is held, so Ctrl+C is kept as
    // "c^".
    engine_.AddPage("/keys",
                    "<body><input id=field><script>window.keys=[];"
                    "addEventListener('keydown',e=>keys.push(e.key+(e.ctrlKey?'^':'')));"
                    "</script></body>");
    // The body is far taller than the window, so that there is something to scroll. The target
    // covers 50 to 150 across and 40 to 140 down.
    engine_.AddPage("/mouse",
                    "<body style='margin:0;height:5000px'>"
                    "<div id=target style='position:absolute;left:50px;top:40px;width:100px;"
                    "height:100px'></div><script>window.clicks=[];"
                    "addEventListener('click',e=>clicks.push(e.target.id+' '+e.clientX+','+"
                    "e.clientY));</script></body>");
    // A page must cancel `dragover` to be offered a drop; without that listener no `drop` event
    // would come.
    engine_.AddPage("/drop",
                    "<body style='margin:0;height:300px'><script>window.drops=[];"
                    "addEventListener('dragenter',e=>drops.push(e.type));"
                    "addEventListener('dragover',e=>e.preventDefault());"
                    "addEventListener('drop',e=>{e.preventDefault();"
                    "drops.push('drop:'+e.dataTransfer.getData('text/plain'))});</script></body>");
    // The link covers the top left 200 x 100 pixels and the field the rows from 150 to 190, so
    // (50, 40) hits the link and (100, 170) the field.
    engine_.AddPage("/menu",
                    "<body style='margin:0'><a id=link href='/target'"
                    " style='position:absolute;left:0;top:0;width:200px;height:100px'>go</a>"
                    "<input id=field value='some words'"
                    " style='position:absolute;left:0;top:150px;width:300px;height:40px'>"
                    "<script>window.menus=0;addEventListener('contextmenu',()=>menus++);"
                    "</script></body>");
    engine_.AddPage("/select",
                    "<body style='margin:0'><select id=choice style='font-size:20px'>"
                    "<option>one<option>two<option>three</select></body>");
    std::string error;
    ASSERT_TRUE(engine_.Start(&error)) << error;
    client_ = new TestClient();
    browser_ = std::make_unique<TestBrowser>(&engine_, client_);
    window_ = platform::Window::Create({0, 0, 400, 300}, platform::kWindowStyleMaskBorderless);
    window_->MakeKeyAndOrderFront();
  }
  // The view goes before the window whose content view it sits in. TearDown also runs when SetUp
  // has stopped at a failed assertion, and then there may be no window to close.
  void TearDown() override {
    view_.reset();
    if (window_)
      window_->Close();
  }

  // Makes the view and loads `path` into its page.
  void ShowPage(const std::string& path) {
    // The view must exist before the browser can be attached to it, and the page is loaded last,
    // into the attached view. A failed assertion here ends this function but not the test that
    // called it.
    view_ = std::make_unique<BrowserView>(browser_.get(), window_->ContentView(),
                                          CefRect(0, 0, 400, 300));
    ASSERT_TRUE(browser_->AttachTo(view_.get()));
    ASSERT_TRUE(engine_.Navigate(path));
  }

  PageEngine engine_;
  CefRefPtr<TestClient> client_;
  std::unique_ptr<TestBrowser> browser_;
  std::shared_ptr<platform::Window> window_;
  std::unique_ptr<BrowserView> view_;
};

TEST_F(BrowserViewTest, ThePagesPixelsShowInTheWindowAndItsViewportFollowsTheView) {
  ShowPage("/colour");
  EXPECT_EQ(window_->ContentView()->Subviews().front().get(), view_->view());
  EXPECT_TRUE(RunUntil([&] {
    // (200, 150) is the middle of the window, and the colour is that of the page, rgb(200, 30,
    // 40).
    return IsNearColour(platform::testing::CaptureWindow(*window_).PixelAt(200, 150), 0xc81e28);
  }));
  EXPECT_EQ(engine_.Evaluate("innerWidth + 'x' + innerHeight").asString(), "400x300");

  // The view must have its new width as soon as SetFrame returns, so that is checked without
  // waiting; the page learns of it later and is polled.
  window_->SetFrame({0, 0, 520, 300}, true);
  EXPECT_EQ(view_->view()->Frame().width, 520);
  EXPECT_TRUE(RunUntil([&] { return engine_.Evaluate("innerWidth").asInt() == 520; }));
  // A new frame of the new size shows, though the page itself did not change.
  EXPECT_TRUE(RunUntil([&] { return view_->view()->GetLayer()->Contents().Width() == 520; }));
}

TEST_F(BrowserViewTest, ASwallowedKeyNeverReachesThePageAndControlCArrivesAsControl) {
  auto keyboard = CefRefPtr<RecordingKeyboardHandler>(new RecordingKeyboardHandler(u'x'));
  client_->keyboard = keyboard;
  ShowPage("/keys");
  // Keys go to the window's first responder, so the view takes the focus first, and then the field
  // takes it within the page.
  view_->SetFocus(true);
  ASSERT_EQ(window_->FirstResponder(), view_->view());
  ASSERT_EQ(engine_.Evaluate("field.focus(); document.activeElement.id").asString(), "field");

  for (const char* keys : {"x", "y", "Ctrl+C"})
    ASSERT_TRUE(platform::testing::SendKey(*window_, keys));
  // The whole list is compared, so an "x" that slipped through would give "x y c^" and fail.
  ASSERT_TRUE(RunUntil([&] { return engine_.Evaluate("keys.join(' ')").asString() == "y c^"; }))
      << engine_.Evaluate("keys.join(' ')").asString();
  // Typed characters reach the focused field; the swallowed one does not.
  EXPECT_EQ(engine_.Evaluate("field.value").asString(), "y");

  ASSERT_FALSE(keyboard->pre_key_events.empty());
  // "x" was the first key sent, so the first recorded event must be its key down, before any
  // character event.
  const CefKeyEvent& swallowed = keyboard->pre_key_events.front();
  EXPECT_EQ(swallowed.type, KEYEVENT_RAWKEYDOWN);
  EXPECT_EQ(swallowed.character, u'x');
  EXPECT_EQ(swallowed.native_key_code, 7);
  const CefKeyEvent* control_c = nullptr;
  // Control+C produces several events, of which the key down is wanted here. The handler is told
  // of the Command modifier although the page saw Control for the same key, so both sides of that
  // mapping are checked.
  for (const CefKeyEvent& event : keyboard->pre_key_events) {
    if (event.character == u'c' && event.type == KEYEVENT_RAWKEYDOWN)
      control_c = &event;
  }
  ASSERT_NE(control_c, nullptr);
  EXPECT_EQ(control_c->modifiers, static_cast<uint32_t>(EVENTFLAG_COMMAND_DOWN));
  EXPECT_EQ(control_c->native_key_code, 8);
  // A key passes through the first hook and, if not swallowed there, may reach the second, whose
  // record must be free of "x".
  for (const CefKeyEvent& event : keyboard->key_events)
    EXPECT_NE(event.character, u'x') << "a swallowed key went on to OnKeyEvent";
}

TEST_F(BrowserViewTest, AClickReachesTheElementUnderItAndTheWheelScrolls) {
  ShowPage("/mouse");
  // Page point (80, 70) is window point (80, 300 - 70).
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kPress, {80, 230});
  // The page's `click` event needs a press and a release on the same element, so both are sent to
  // one point.
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kRelease, {80, 230});
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("clicks.join()").asString() == "target 80,70"; }))
      << engine_.Evaluate("clicks.join()").asString();

  platform::testing::SendScrollWheel(*window_, {200, 150}, 0, -3);
  // Three steps of the wheel move the page by 120 pixels, which is 40 a step; a negative step
  // scrolls down.
  EXPECT_TRUE(RunUntil([&] { return engine_.Evaluate("scrollY").asInt() == 120; }))
      << engine_.Evaluate("scrollY").asInt();
}

TEST_F(BrowserViewTest, ASelectsPickerShowsInThePageAndTakesAClick) {
  ShowPage("/select");
  // The argument is a script expression for an element. The middle of its box is found in page
  // coordinates, counted from the top, and turned into window coordinates, counted from the
  // bottom: a middle at y 20 becomes 280.
  const auto click = [&](const std::string& element) {
    const Json::Value box = engine_.Evaluate(
        "(r => [r.x + r.width / 2, r.y + r.height / 2])(" + element + ".getBoundingClientRect())");
    const platform::Point at{box[0].asDouble(), 300 - box[1].asDouble()};
    platform::testing::SendMouse(*window_, platform::testing::MouseAction::kPress, at);
    platform::testing::SendMouse(*window_, platform::testing::MouseAction::kRelease, at);
  };
  click("choice");
  // The options have a place on the screen once the picker is open, so this must hold before their
  // boxes are measured.
  ASSERT_TRUE(RunUntil([&] { return engine_.Evaluate("choice.matches(':open')").asBool(); }));
  // The picker's options are painted into the page's frames: dark text on the row of the
  // third option, below the select itself.
  const Json::Value row = engine_.Evaluate(
      "(r => [r.x, r.right, r.y + r.height / 2])(choice.options[2].getBoundingClientRect())");
  // The row must lie below the select itself, or the scan that follows could find the select's own
  // text.
  ASSERT_GT(row[2].asInt(), 30);
  EXPECT_TRUE(RunUntil([&] {
    const platform::Image shown = platform::testing::CaptureWindow(*window_);
    // The middle line of the row is searched from left to right for one dark pixel, which is
    // enough to show that text is painted there. The lowest byte of a pixel is its blue part.
    for (int x = row[0].asInt(); x < row[1].asInt(); ++x) {
      if ((shown.PixelAt(x, row[2].asInt()) & 0xff) < 100)
        return true;
    }
    return false;
  }));
  click("choice.options[2]");
  EXPECT_TRUE(RunUntil([&] { return engine_.Evaluate("choice.value").asString() == "three"; }));
}

TEST_F(BrowserViewTest, ADragTheDragHandlerRefusesNeverReachesThePage) {
  auto drag = CefRefPtr<RecordingDragHandler>(new RecordingDragHandler());
  client_->drag = drag;
  ShowPage("/drop");
  using platform::testing::DragAction;
  platform::DraggingInfo link;
  link.location_in_window = {100, 150};
  link.source_operation_mask = platform::kDragOperationCopy | platform::kDragOperationLink;
  link.urls = {engine_.UrlOf("/colour")};
  link.text = link.urls.front();
  // Once refused on entering, the link must be refused on the drop as well, although this sends
  // the drop regardless.
  EXPECT_FALSE(platform::testing::SendDrag(*window_, DragAction::kEnter, link));
  EXPECT_FALSE(platform::testing::SendDrag(*window_, DragAction::kDrop, link));

  platform::DraggingInfo words;
  words.location_in_window = {100, 150};
  words.source_operation_mask = platform::kDragOperationCopy | platform::kDragOperationMove;
  words.text = "words";
  EXPECT_TRUE(platform::testing::SendDrag(*window_, DragAction::kEnter, words));
  EXPECT_TRUE(platform::testing::SendDrag(*window_, DragAction::kMove, words));
  EXPECT_TRUE(platform::testing::SendDrag(*window_, DragAction::kDrop, words));
  // The list holds the second drag alone. The first would have left a further "dragenter" in front
  // of it.
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("drops.join()").asString() == "dragenter,drop:words"; }))
      << engine_.Evaluate("drops.join()").asString();

  // Five steps were sent but two questions asked, one for each drag as it entered; the move and
  // the drops did not ask again.
  ASSERT_EQ(drag->asked.size(), 2u);
  EXPECT_TRUE(drag->asked[0].is_link);
  EXPECT_FALSE(drag->asked[0].is_fragment);
  EXPECT_EQ(drag->asked[0].mask, DRAG_OPERATION_COPY | DRAG_OPERATION_LINK);
  EXPECT_TRUE(drag->asked[1].is_fragment);
  EXPECT_EQ(drag->asked[1].fragment_text, "words");
}

TEST_F(BrowserViewTest, TheFocusHandlerDecidesWhetherTheViewTakesTheFocus) {
  auto focus = CefRefPtr<RecordingFocusHandler>(new RecordingFocusHandler());
  // The refusal is set before the page is shown, because loading it is what makes the view ask for
  // the focus.
  focus->refuse_navigation = true;
  client_->focus = focus;
  ShowPage("/colour");
  ASSERT_TRUE(RunUntil([&] { return !focus->asked.empty(); }));
  EXPECT_EQ(focus->asked.front(), FOCUS_SOURCE_NAVIGATION);
  // A refusal must stop both effects: the handler is not told that focus was gained, and the
  // window's first responder is not the view.
  EXPECT_EQ(focus->got_focus, 0);
  EXPECT_NE(window_->FirstResponder(), view_->view());

  // Just the navigation source is refused so far, so the same view gets the focus when it is asked
  // for directly.
  view_->SetFocus(true);
  EXPECT_EQ(focus->asked.back(), FOCUS_SOURCE_SYSTEM);
  EXPECT_EQ(focus->got_focus, 1);
  EXPECT_EQ(window_->FirstResponder(), view_->view());

  focus->refuse_system = true;
  // The focus is taken away first, so that the next call is a real request and not a repeat for
  // the view that already has it. The count stays at 1 since the refusal comes before the notice.
  window_->MakeFirstResponder(nullptr);
  EXPECT_FALSE(window_->MakeFirstResponder(view_->view())) << "a refused click still focused";
  EXPECT_EQ(focus->got_focus, 1);
}

// A right click at (x, y) of the 400 x 300 window, origin top left.
void RightClick(platform::Window& window, double x, double y) {
  using platform::testing::MouseAction;
  // Window coordinates start at the bottom, so (50, 40) is sent as (50, 260). The last argument
  // selects the right button.
  platform::testing::SendMouse(window, MouseAction::kPress, {x, 300 - y}, 1);
  platform::testing::SendMouse(window, MouseAction::kRelease, {x, 300 - y}, 1);
}

TEST_F(BrowserViewTest, ARightClickShowsTheHandlersMenuAtThePointerAndItsCommandGoesBack) {
  auto menus = CefRefPtr<RecordingContextMenuHandler>(new RecordingContextMenuHandler());
  // In a label a single "&" marks the access key and is not shown, while "&&" stands for one real
  // "&", so the pop-up must read "Diagnostics & more".
  menus->added_label = "&Diagnostics && more";
  client_->context_menu = menus;
  ShowPage("/menu");

  RightClick(*window_, 50, 40);
  ASSERT_TRUE(RunUntil([] { return !platform::testing::PopUpMenuItems().empty(); }));
  // The page gets its own `contextmenu` event before the menu appears, and exactly once.
  EXPECT_EQ(engine_.Evaluate("menus").asInt(), 1);
  ASSERT_EQ(menus->asked.size(), 1u);
  const RecordingContextMenuHandler::Asked& asked = menus->asked[0];
  EXPECT_EQ(asked.x, 50);
  EXPECT_EQ(asked.y, 40);
  EXPECT_EQ(asked.type_flags, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK);
  EXPECT_EQ(asked.link_url, engine_.UrlOf("/target"));
  EXPECT_EQ(asked.page_url, engine_.UrlOf("/menu"));
  EXPECT_FALSE(asked.editable);
  // The handler sees the menu as it was before its own item was added, with command numbers and
  // raw labels. The pop-up shows the same two items without the "&", followed by the added one.
  EXPECT_EQ(asked.items, (std::vector<std::string>{"100 &Back", "101 &Forward"}));
  EXPECT_EQ(platform::testing::PopUpMenuItems(),
            (std::vector<std::string>{"(disabled) Back", "(disabled) Forward",
                                      "Diagnostics & more"}));
  EXPECT_TRUE(menus->events.empty());

  ASSERT_TRUE(platform::testing::ChoosePopUpMenuItem({"Diagnostics & more"}));
  // Choosing an item gives two events, and the order matters: the command first, then the notice
  // that the menu has gone.
  ASSERT_TRUE(RunUntil([&] { return menus->events.size() == 2; }));
  EXPECT_EQ(menus->events, (std::vector<std::string>{"command 26500", "dismissed"}));
  EXPECT_TRUE(platform::testing::PopUpMenuItems().empty());
}

TEST_F(BrowserViewTest, AFieldsMenuHasTheEditCommands) {
  auto menus = CefRefPtr<RecordingContextMenuHandler>(new RecordingContextMenuHandler());
  client_->context_menu = menus;
  ShowPage("/menu");
  // In "some words" the characters from 5 up to 10 are "words", which the handler must get as the
  // selected text. The final 0 gives the script a plain number as its result.
  engine_.Evaluate("field.focus(); field.setSelectionRange(5, 10); 0");

  RightClick(*window_, 100, 170);
  ASSERT_TRUE(RunUntil([] { return !platform::testing::PopUpMenuItems().empty(); }));
  ASSERT_EQ(menus->asked.size(), 1u);
  // The flags add up: the field lies in the page, has a selection and can be edited. The handler
  // may rely on each of them separately.
  EXPECT_EQ(menus->asked[0].type_flags,
            CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION | CM_TYPEFLAG_EDITABLE);
  EXPECT_EQ(menus->asked[0].selection_text, "words");
  EXPECT_TRUE(menus->asked[0].editable);
  // "-" stands for a separator. The edit commands take the place of Back and Forward, which the
  // link's menu had.
  EXPECT_EQ(platform::testing::PopUpMenuItems(),
            (std::vector<std::string>{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "-",
                                      "Select all"}));

  ASSERT_TRUE(platform::testing::ChoosePopUpMenuItem({"Select all"}));
  ASSERT_TRUE(RunUntil([&] { return menus->events.size() == 2; }));
  EXPECT_EQ(menus->events, (std::vector<std::string>{"command 116", "dismissed"}));
}

TEST_F(BrowserViewTest, AnEmptiedMenuShowsNothingAndAHandlerMayShowTheMenuItself) {
  auto menus = CefRefPtr<RecordingContextMenuHandler>(new RecordingContextMenuHandler());
  menus->empty_menu = true;
  client_->context_menu = menus;
  ShowPage("/menu");

  RightClick(*window_, 50, 40);
  // Waiting for the question first gives the two checks below their meaning; before it, an empty
  // pop-up would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return !menus->asked.empty(); }));
  // The pop-up would have been shown in the task that asked the handler.
  EXPECT_TRUE(platform::testing::PopUpMenuItems().empty());
  EXPECT_TRUE(menus->events.empty());

  menus->empty_menu = false;
  // The handler now answers with a command of its own in place of a pop-up. The events are the
  // same as for a chosen item, in the same order, although no menu was shown.
  menus->run_command = 26501;
  RightClick(*window_, 50, 40);
  ASSERT_TRUE(RunUntil([&] { return menus->events.size() == 2; }));
  EXPECT_EQ(menus->events, (std::vector<std::string>{"command 26501", "dismissed"}));
  EXPECT_TRUE(platform::testing::PopUpMenuItems().empty());
}

TEST_F(BrowserViewTest, ADismissedMenuRunsNoCommand) {
  auto menus = CefRefPtr<RecordingContextMenuHandler>(new RecordingContextMenuHandler());
  client_->context_menu = menus;
  ShowPage("/menu");

  RightClick(*window_, 50, 40);
  ASSERT_TRUE(RunUntil([] { return !platform::testing::PopUpMenuItems().empty(); }));
  ASSERT_TRUE(platform::testing::DismissPopUpMenu());
  // Waiting for one event is enough here: a command is reported ahead of "dismissed", so one sent
  // by mistake would be first in the list.
  ASSERT_TRUE(RunUntil([&] { return !menus->events.empty(); }));
  EXPECT_EQ(menus->events, (std::vector<std::string>{"dismissed"}));
}

}  // namespace
}  // namespace cef_internal::testing
