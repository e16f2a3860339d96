/*
 * Drives a WindowlessView against a live Chromium page and checks both directions. Frames, drag
 * starts and cursor changes come out through RecordingRenderHandler, while keys, clicks, touches,
 * compositions and drops go in through the view and are read back from arrays and fields that the
 * page's scripts fill. Input reaches the page asynchronously, so its effects are awaited with
 * RunUntil, which also turns the main loop. Each test gets its own engine, client and view from
 * the fixture and navigates to a page before it acts.
 */
#include "libcef/view/windowless_view.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libcef/view/drag_data_impl.h"
#include "platform/image.h"
#include "view/test_client.h"
#include "view/view_test_support.h"

namespace cef_internal::testing {
namespace {

// A view of `size` at `scale`; keeps a copy of the last frame painted.
class RecordingRenderHandler : public CefRenderHandler {
 public:
  void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect& rect) override {
    rect = CefRect(0, 0, width, height);
  }
  bool GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo& screen_info) override {
    screen_info.device_scale_factor = scale;
    return true;
  }
  void OnPaint(CefRefPtr<CefBrowser> browser, cef_paint_element_type_t type,
               const RectList& dirty_rects, const void* buffer, int frame_width,
               int frame_height) override {
    ++paints;
    last_type = type;
    last_dirty = dirty_rects;
    // The stride is four bytes a pixel with no padding between rows.
    last_frame = platform::Image(frame_width, frame_height, frame_width * 4,
                                 static_cast<const uint8_t*>(buffer));
  }

  bool StartDragging(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDragData> drag_data,
                     cef_drag_operations_mask_t allowed_ops, int x, int y) override {
    drags.push_back({drag_data->IsLink(), drag_data->GetLinkURL(), drag_data->GetFragmentText(),
                     allowed_ops, x, y});
    // False means that no drag was started, in which case the view has to end the page's drag
    // itself.
    return runs_drags;
  }
  void UpdateDragCursor(CefRefPtr<CefBrowser> browser,
                        cef_drag_operations_mask_t operation) override {
    cursor_operations.push_back(operation);
  }

  // Filled by position in StartDragging, so the order of the members must match the initialiser
  // there.
  struct Drag {
    bool is_link;
    std::string link_url;
    std::string fragment_text;
    cef_drag_operations_mask_t allowed_ops;
    int x;
    int y;
  };

  // The size and scale are reported when the view asks for them. After changing them a test has to
  // call WasResized or NotifyScreenInfoChanged.
  int width = 200;
  int height = 150;
  float scale = 1;
  bool runs_drags = false;
  std::vector<Drag> drags;
  std::vector<cef_drag_operations_mask_t> cursor_operations;
  int paints = 0;
  // As it starts out as PET_POPUP, a check for PET_VIEW can pass only after a paint has set it.
  cef_paint_element_type_t last_type = PET_POPUP;
  RectList last_dirty;
  platform::Image last_frame;

  IMPLEMENT_REFCOUNTING(RecordingRenderHandler);
};

class WindowlessViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The colour is 0x1ea05a in hexadecimal (30, 160, 90), the value the tests pass to
    // WaitForFrame.
    engine_.AddPage("/colour", "<body style='margin:0;background:rgb(30,160,90)'></body>");
    // Repaints on each animation frame, so frames keep coming without any input. The counter f
    // lets a test see that the page is still running.
    engine_.AddPage("/animation",
                    "<body><script>let f=0;(function step(){document.body.style.background="
                    "'rgb('+(f++%256)+',0,0)';requestAnimationFrame(step)})()</script></body>");
    // Key downs and mouse downs go into one array, which keeps their order. The listeners are on
    // the window, so they also hear keys typed into the field.
    engine_.AddPage("/input",
                    "<body><input id=field><script>window.keys=[];"
                    "addEventListener('keydown',e=>keys.push(e.key));"
                    "addEventListener('mousedown',e=>keys.push('click '+e.clientX+','+"
                    "e.clientY));</script></body>");
    std::string error;
    ASSERT_TRUE(engine_.Start(&error)) << error;
    render_ = new RecordingRenderHandler();
    client_ = new TestClient();
    // The render handler is in place before the view is created and attached, so a size asked for
    // during the attachment has an answer.
    client_->render = render_;
    browser_ = std::make_unique<TestBrowser>(&engine_, client_);
    view_ = std::make_unique<WindowlessView>(browser_.get());
    ASSERT_TRUE(browser_->AttachTo(view_.get()));
  }

  // Waits for a painted frame of `width` x `height` whose middle is `rgb`.
  bool WaitForFrame(int width, int height, uint32_t rgb) {
    // The size is compared first, so no pixel is read from the empty image that stands there
    // before the first paint, or from a frame of another size.
    return RunUntil([&] {
      const platform::Image& frame = render_->last_frame;
      return frame.Width() == width && frame.Height() == height &&
             IsNearColour(frame.PixelAt(width / 2, height / 2), rgb);
    });
  }

  // Members are destroyed in reverse order, which the raw pointers rely on: the view goes before
  // the browser it was given, and the browser before the engine.
  PageEngine engine_;
  CefRefPtr<RecordingRenderHandler> render_;
  CefRefPtr<TestClient> client_;
  std::unique_ptr<TestBrowser> browser_;
  std::unique_ptr<WindowlessView> view_;
};

TEST_F(WindowlessViewTest, OnPaintGetsThePagesPixelsAtTheViewRectsSize) {
  ASSERT_TRUE(engine_.Navigate("/colour"));
  ASSERT_TRUE(WaitForFrame(200, 150, 0x1ea05a));
  EXPECT_EQ(render_->last_type, PET_VIEW);
  ASSERT_EQ(render_->last_dirty.size(), 1u);
  EXPECT_EQ(render_->last_dirty[0].width, 200);

  render_->width = 300;
  render_->height = 100;
  // The new size is not passed along; the view has to take it from GetViewRect. The page's inner
  // size below shows that the page was laid out again and the old frame was not just stretched.
  view_->WasResized();
  EXPECT_TRUE(WaitForFrame(300, 100, 0x1ea05a));
  EXPECT_EQ(engine_.Evaluate("innerWidth + 'x' + innerHeight").asString(), "300x100");

  // Frames are in device pixels.
  render_->scale = 2;
  // The view stays 300 x 100, and at scale 2 its frames become 600 x 200.
  view_->NotifyScreenInfoChanged();
  EXPECT_TRUE(WaitForFrame(600, 200, 0x1ea05a))
      << render_->last_frame.Width() << "x" << render_->last_frame.Height();
  EXPECT_EQ(engine_.Evaluate("devicePixelRatio").asDouble(), 2);

  const int paints = render_->paints;
  view_->Invalidate(PET_VIEW);
  // The main loop is not turned between the call and this check, so Invalidate has to paint before
  // it returns.
  EXPECT_EQ(render_->paints, paints + 1);
  view_->WasHidden(true);
  view_->Invalidate(PET_VIEW);
  EXPECT_EQ(render_->paints, paints + 1) << "painted while hidden";
}

TEST_F(WindowlessViewTest, SentKeysAndClicksReachThePageUnlessTheKeyboardHandlerSwallowsThem) {
  auto keyboard = CefRefPtr<RecordingKeyboardHandler>(new RecordingKeyboardHandler(u'x'));
  // Set after the view was attached, so the view has to ask the client for the handler later than
  // that.
  client_->keyboard = keyboard;
  ASSERT_TRUE(engine_.Navigate("/input"));
  ASSERT_EQ(engine_.Evaluate("field.focus(); document.activeElement.id").asString(), "field");

  // As a windowless host sends them: raw key down, character, key up; no DOM key code.
  for (const auto& [character, native_key_code] : {std::pair{u'x', 7}, std::pair{u'k', 40}}) {
    CefKeyEvent event;
    event.native_key_code = native_key_code;
    event.character = event.unmodified_character = character;
    // The raw key down carries no text and the character event does, so the field receives a
    // single "k".
    for (cef_key_event_type_t type : {KEYEVENT_RAWKEYDOWN, KEYEVENT_CHAR, KEYEVENT_KEYUP}) {
      event.type = type;
      view_->SendKeyEvent(event);
    }
  }
  CefMouseEvent mouse;
  mouse.x = 12;
  mouse.y = 34;
  // The third argument is true for the release, so this is a press and the next line lets go. The
  // page listens for the press only and logs one entry.
  view_->SendMouseClickEvent(mouse, MBT_LEFT, false, 1);
  view_->SendMouseClickEvent(mouse, MBT_LEFT, true, 1);

  // The x keys were sent first, so with the later "k" and the click as the sole entries, x never
  // reached the page.
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("keys.join()").asString() == "k,click 12,34"; }))
      << engine_.Evaluate("keys.join()").asString();
  EXPECT_EQ(engine_.Evaluate("field.value").asString(), "k");
  // Two keys with three events each: the handler is asked about all of them, including those it
  // swallows.
  EXPECT_EQ(keyboard->pre_key_events.size(), 6u);
}

TEST_F(WindowlessViewTest, TouchPointsReachThePageAsTouchEventsOfThePointsDown) {
  // Each entry holds the event name, the number of points still down, the position of the first
  // changed point, and a mark when Shift was held.
  engine_.AddPage("/touch",
                  "<body><script>window.touches=[];for(const t of ['touchstart','touchmove',"
                  "'touchend','touchcancel'])addEventListener(t,e=>touches.push(t+' '+"
                  "e.touches.length+' '+e.changedTouches[0].clientX+','+"
                  "e.changedTouches[0].clientY+(e.shiftKey?' shift':'')))</script></body>");
  ASSERT_TRUE(engine_.Navigate("/touch"));
  const auto touch = [&](int id, float x, float y, cef_touch_event_type_t type) {
    CefTouchEvent event;
    event.id = id;
    event.x = x;
    event.y = y;
    event.type = type;
    // Set on each event so that the page's log also proves that modifiers are passed on.
    event.modifiers = EVENTFLAG_SHIFT_DOWN;
    view_->SendTouchEvent(event);
  };
  // The ids are chosen by the host and need be neither consecutive nor start at 0; the view has to
  // keep track of which ones are down.
  touch(3, 10, 20, CEF_TET_PRESSED);
  touch(9, 50, 60, CEF_TET_PRESSED);
  touch(3, 15, 25, CEF_TET_MOVED);
  touch(3, 15, 25, CEF_TET_RELEASED);
  touch(3, 15, 25, CEF_TET_RELEASED);  // no longer down: nothing
  touch(9, 50, 60, CEF_TET_RELEASED);
  touch(4, 70, 80, CEF_TET_PRESSED);
  touch(4, 70, 80, CEF_TET_CANCELLED);

  // Point 3 goes down (1), then point 9 (2). Moving 3 keeps 2, releasing it leaves 1, and
  // releasing 9 leaves 0. Eight calls give seven entries, because the second release of point 3
  // adds none.
  const std::string expected =
      "touchstart 1 10,20 shift|touchstart 2 50,60 shift|touchmove 2 15,25 shift|"
      "touchend 1 15,25 shift|touchend 0 50,60 shift|touchstart 1 70,80 shift|"
      "touchcancel 0 70,80 shift";
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("touches.join('|')").asString() == expected; }))
      << engine_.Evaluate("touches.join('|')").asString();
}

TEST_F(WindowlessViewTest, NothingIsPaintedOnceTheViewIsGoneThoughFramesKeepComing) {
  ASSERT_TRUE(engine_.Navigate("/animation"));
  // Several paints show that frames are flowing before the view is taken away; otherwise an
  // unchanged count would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return render_->paints > 5; }));
  view_.reset();
  // Read after the view is destroyed, so paints up to that moment are part of the count.
  const int paints = render_->paints;
  // The page still animates: frames decoded or posted before the view went are dropped.
  const int frame_number = engine_.Evaluate("f").asInt();
  // Thirty more animation steps, with the main loop turning meanwhile, give a late frame time to
  // show up in the count.
  EXPECT_TRUE(RunUntil([&] { return engine_.Evaluate("f").asInt() > frame_number + 30; }));
  EXPECT_EQ(render_->paints, paints);
}

TEST_F(WindowlessViewTest, ACompositionShowsInTheFieldACommitInsertsItOnceACancelRemovesIt) {
  ASSERT_TRUE(engine_.Navigate("/input"));
  // The added listener logs the data each composition ends with: the text for a commit or a
  // finish, and an empty string for a cancel, which is the bare "end " in the list checked last.
  ASSERT_EQ(engine_.Evaluate("field.focus(); field.addEventListener('compositionend',"
                             "e=>keys.push('end '+e.data)); document.activeElement.id")
                .asString(),
            "field");
  const auto value_becomes = [&](const std::string& expected) {
    return RunUntil([&] { return engine_.Evaluate("field.value").asString() == expected; });
  };
  // Stands for no replacement range, so the text goes in at the caret or takes the place of the
  // current composition.
  const CefRange none = CefRange::InvalidRange();

  // The empty range at 2 puts the caret behind both letters of "ni".
  view_->ImeSetComposition(u"ni", none, CefRange(2, 2));
  EXPECT_TRUE(value_becomes("ni"));
  // The committed text replaces the composed "ni" and is not added after it.
  view_->ImeCommitText(u"你好", none);
  EXPECT_TRUE(value_becomes("你好"));
  view_->ImeSetComposition(u"xy", none, CefRange(2, 2));
  EXPECT_TRUE(value_becomes("你好xy"));
  // Only the composed "xy" goes; text committed earlier stays.
  view_->ImeCancelComposition();
  EXPECT_TRUE(value_becomes("你好"));
  view_->ImeSetComposition(u"ab", none, CefRange(2, 2));
  // Unlike a cancel, this keeps the composed "ab" as ordinary text.
  view_->ImeFinishComposingText();
  EXPECT_TRUE(value_becomes("你好ab"));
  view_->ImeFinishComposingText();  // no composition: nothing
  // A range replaces that part of the field's text.
  view_->ImeCommitText(u"Z", CefRange(0, 1));
  // The range from 0 to 1 covers the first character alone, so "你好ab" becomes "Z好ab".
  EXPECT_TRUE(value_becomes("Z好ab")) << engine_.Evaluate("field.value").asString();
  // The field shows the replacing text while it is still composed: its end comes after.
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("keys.join()").asString() == "end 你好,end ,end ab,end Z"; }))
      << engine_.Evaluate("keys.join()").asString();
}

TEST_F(WindowlessViewTest, ADragFromOutsideDropsItsTextAndFilesUnlessTheDragHandlerRefusesIt) {
  // The textarea covers 100 x 50 at the top left and is left to the browser's own drop handling,
  // which inserts the text. Elsewhere the page accepts the drop itself and logs the file names, a
  // bar and the plain text.
  engine_.AddPage("/drop",
                  "<body style='margin:0;height:150px'><textarea id=area style='position:"
                  "absolute;left:0;top:0;width:100px;height:50px'></textarea><script>"
                  "window.drops=[];addEventListener('dragover',e=>{if(e.target!=area)"
                  "e.preventDefault()});addEventListener('drop',e=>{if(e.target==area)return;"
                  "e.preventDefault();"
                  "drops.push([...e.dataTransfer.files].map(f=>f.name).join()+'|'+"
                  "e.dataTransfer.getData('text/plain'))});</script></body>");
  client_->drag = new RecordingDragHandler();
  ASSERT_TRUE(engine_.Navigate("/drop"));
  const auto drag = [&](CefRefPtr<CefDragData> data, int x, int y, unsigned mask) {
    CefMouseEvent at;
    at.x = x;
    at.y = y;
    const auto ops = static_cast<cef_drag_operations_mask_t>(mask);
    // Enter, over and drop follow each other as a host would send them, even when the enter was
    // refused, so the view has to ignore the rest of a refused drag.
    view_->DragTargetDragEnter(data, at, ops);
    view_->DragTargetDragOver(at, ops);
    view_->DragTargetDrop(at);
  };

  CefRefPtr<CefDragData> words = CreateDragData();
  words->SetFragmentText(u"dropped words");
  // The point lies inside the textarea; the later drags use (150, 100), which lies outside it.
  drag(words, 20, 20, DRAG_OPERATION_COPY | DRAG_OPERATION_MOVE);
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("area.value").asString() == "dropped words"; }));

  const std::string folder = ::testing::TempDir() + "windowless-drop";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/report.txt") << "the report";
  CefRefPtr<CefDragData> file = CreateDragData();
  // The display name is empty, and the page still sees the last part of the path as the file's
  // name.
  file->AddFile(folder + "/report.txt", "");
  drag(file, 150, 100, DRAG_OPERATION_COPY);
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("drops.join()").asString() == "report.txt|"; }))
      << engine_.Evaluate("drops.join()").asString();

  // The handler refuses a link allowed to be linked: the page hears nothing of it.
  platform::DraggingInfo link_info;
  link_info.urls = {engine_.UrlOf("/input")};
  // The mask includes linking and the data has a URL but no fragment, which is the combination
  // RecordingDragHandler refuses.
  drag(new DragDataImpl(link_info), 150, 100, DRAG_OPERATION_COPY | DRAG_OPERATION_LINK);
  // Sent after the refused link, so its entry also marks the point by which a link drop would have
  // been logged. The entries "report.txt|" and "|dropped words" join with a comma into the
  // expected string.
  drag(words, 150, 100, DRAG_OPERATION_COPY);
  EXPECT_TRUE(RunUntil(
      [&] { return engine_.Evaluate("drops.join()").asString() == "report.txt|,|dropped words"; }))
      << engine_.Evaluate("drops.join()").asString();
  const auto copy = DRAG_OPERATION_COPY;
  const auto none = DRAG_OPERATION_NONE;
  // Each of the four drags gives two entries, for enter and over, and the drop adds none. The
  // first drag allows copy and move and is reported as copy; the refused link gives none twice.
  EXPECT_EQ(render_->cursor_operations,
            (std::vector<cef_drag_operations_mask_t>{copy, copy, copy, copy, none, none, copy,
                                                     copy}));
  // Removed only at the end, after the page has reported the file.
  std::filesystem::remove_all(folder);
}

TEST_F(WindowlessViewTest, ADragStartedInThePageReachesStartDraggingAndItsEndReachesThePage) {
  // The source sets its own plain text when the drag starts, so the fragment checked below comes
  // from the script and not from the label "drag me".
  engine_.AddPage("/source",
                  "<body style='margin:0'><div id=source draggable=true style='width:100px;"
                  "height:50px'>drag me</div><script>window.ends=[];source.addEventListener("
                  "'dragstart',e=>e.dataTransfer.setData('text/plain','dragged words'));"
                  "source.addEventListener('dragend',e=>ends.push('end'));</script></body>");
  ASSERT_TRUE(engine_.Navigate("/source"));
  const auto drag_from_source = [&] {
    CefMouseEvent at;
    at.x = 20;
    at.y = 20;
    view_->SendMouseMoveEvent(at, false);
    view_->SendMouseClickEvent(at, MBT_LEFT, false, 1);
    // The moves must carry the held button, or the page would take them for plain hovering.
    at.modifiers = EVENTFLAG_LEFT_MOUSE_BUTTON;
    // Chromium starts a drag only once the pointer has moved some way from the press. Five steps
    // lead from (20, 20) to (70, 45), which is still inside the 100 x 50 source.
    for (int step = 1; step <= 5; ++step) {
      at.x = 20 + step * 10;
      at.y = 20 + step * 5;
      view_->SendMouseMoveEvent(at, false);
    }
  };
  const auto ends_are = [&](const std::string& expected) {
    return RunUntil([&] { return engine_.Evaluate("ends.join()").asString() == expected; });
  };

  // Refused by the render handler: the page's drag ends at once.
  drag_from_source();
  ASSERT_TRUE(RunUntil([&] { return render_->drags.size() == 1; }));
  // This refers into the vector, so it must not be used once the second drag has been added, as
  // that may move the elements.
  const RecordingRenderHandler::Drag& refused = render_->drags[0];
  EXPECT_FALSE(refused.is_link);
  EXPECT_EQ(refused.fragment_text, "dragged words");
  EXPECT_NE(refused.allowed_ops & DRAG_OPERATION_COPY, 0);
  // The reported position is past the press at (20, 20), so it comes from one of the moves.
  EXPECT_GT(refused.x, 20);
  EXPECT_GT(refused.y, 20);
  EXPECT_TRUE(ends_are("end"));
  // Lets go of the button from the first drag, so that the second one begins with a fresh press.
  view_->SendMouseClickEvent(CefMouseEvent(), MBT_LEFT, true, 1);

  // Run by the application: the page's drag ends when the application says so, once.
  render_->runs_drags = true;
  drag_from_source();
  ASSERT_TRUE(RunUntil([&] { return render_->drags.size() == 2; }));
  // The first call gives the place and the result, the second closes the drag. Together they must
  // add a single dragend, which makes "end,end" with the one from the refused drag.
  view_->DragSourceEndedAt(300, 300, DRAG_OPERATION_COPY);
  view_->DragSourceSystemDragEnded();
  EXPECT_TRUE(ends_are("end,end"));
}

}  // namespace
}  // namespace cef_internal::testing
