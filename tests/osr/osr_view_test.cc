// The off-screen browser window, its view and its client handler with a browser double, on
// an X server of their own (the view draws with Mesa's software OpenGL).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "browser/browser_opengl_view.h"
#include "browser/browser_window_osr_mac.h"
#include "browser/client_handler_osr.h"
#include "browser/osr_event_translator.h"
#include "platform/cursor.h"
#include "platform/drag_pasteboard.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"
#include "support/x_server.h"
#include "tests/osr/fake_drag_data.h"
#include "tests/windows/browser_doubles.h"
#include "tests/windows/window_test_support.h"

namespace {

using client::BrowserOpenGLView;
using client::BrowserWindowOsrMac;
using client::OsrEventTranslator;
using platform::EventType;
using testing::_;
using testing::AllOf;
using testing::Field;
using testing::Mock;

const auto* const kXServer =
    ::testing::AddGlobalTestEnvironment(new x11_test::XServerEnvironment());

// The window needs a delegate to report to. These tests watch the browser host and the screen
// instead, so the reports are dropped.
class NullRootWindow : public client::BrowserWindow::Delegate {
 public:
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override {}
  void OnBrowserWindowDestroyed() override {}
  void OnSetAddress(const std::string& url) override {}
  void OnSetTitle(const std::string& title) override {}
  void OnSetFullscreen(bool fullscreen) override {}
  void OnAutoResize(const CefSize& new_size) override {}
  void OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) override {}
  void OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override {}
};

// The off-screen window whose handler the test reaches.
class TestOsrWindow : public BrowserWindowOsrMac {
 public:
  TestOsrWindow(Delegate* delegate, const client::OsrRendererSettings& settings)
      : BrowserWindowOsrMac(delegate, false, "ignored", settings) {}

  // The pointer holds no reference. A test that destroys the window and goes on using the handler
  // must first put it in a CefRefPtr, as the detaching tests do.
  client::ClientHandlerOsr* handler() const {
    return static_cast<client::ClientHandlerOsr*>(client_handler_.get());
  }
  // The window's handle is its view. Before CreateBrowser there is none, and after ShowPopup it is
  // a different one, so fetch it again rather than keep it.
  BrowserOpenGLView* view() const { return static_cast<BrowserOpenGLView*>(GetWindowHandle()); }
};

std::vector<uint32_t> Frame(int width, int height, uint32_t argb) {
  return std::vector<uint32_t>(static_cast<size_t>(width) * height, argb);
}

// The platform window exists from the start, but the off-screen window gets its view only when a
// test calls CreateView or CreateBrowser. That leaves the states without a view, and with a view
// but no browser, open to testing.
class OsrViewTest : public WindowTest {
 protected:
  explicit OsrViewTest(const std::vector<const char*>& switches = {}) : WindowTest(switches) {
    window_ = platform::Window::Create({0, 0, 200, 160}, platform::kWindowStyleMaskBorderless);
    window_->MakeKeyAndOrderFront();
    osr_window_ = std::make_unique<TestOsrWindow>(&root_, client::OsrRendererSettings{});
  }
  ~OsrViewTest() override {
    // The off-screen window goes before the platform window is closed, since its view sits in that
    // window's content. Tests may have reset it already; resetting twice does no harm.
    osr_window_.reset();
    window_->Close();
  }

  // The view in the window's content, with the browser double as its browser.
  void CreateView() {
    // Creation has two steps: the first puts the view into the content, the second hands it the
    // browser as the engine would once it has one. Tests of the time between them make the first
    // call alone.
    osr_window_->CreateBrowser(window_->ContentView(), CefRect(0, 0, 200, 160),
                               CefBrowserSettings(), nullptr, nullptr);
    HandlerSide(osr_window_.get())->OnBrowserCreated(browser_.browser);
  }
  void Paint(cef_paint_element_type_t type, int width, int height, uint32_t argb) {
    // The pixels live until Paint returns, so the handler must have used or copied them by then,
    // even though the window may show them later.
    const std::vector<uint32_t> frame = Frame(width, height, argb);
    osr_window_->handler()->OnPaint(browser_.browser, type, {CefRect(0, 0, width, height)},
                                    frame.data(), width, height);
  }
  // What the window shows at (x, y), origin top left, as 0xRRGGBB.
  uint32_t ShownAt(int x, int y) const {
    // The mask drops the top byte, so comparisons use the colour alone: blue is 0xFF and green
    // 0x00FF00.
    return platform::testing::CaptureWindow(*window_).PixelAt(x, y) & 0xFFFFFF;
  }
  // The window content's point at (x, y) with the origin at the top left.
  platform::Point At(double x, double y) const { return {x, 160 - y}; }

  // Declared ahead of the off-screen window, which keeps a pointer to it, so that it is destroyed
  // later.
  NullRootWindow root_;
  std::shared_ptr<platform::Window> window_;
  std::unique_ptr<TestOsrWindow> osr_window_;
  BrowserDouble browser_{7};
};

TEST_F(OsrViewTest, WithoutAViewOrOnceDetachedTheAnswersAreNeutral) {
  // This reference keeps the handler alive when the window is destroyed at the end of the first
  // pass.
  CefRefPtr<client::ClientHandlerOsr> handler = osr_window_->handler();
  // The first pass asks a window that has no view yet, the second a handler whose window is gone.
  // The same calls must be harmless in both states.
  for (int pass = 0; pass < 2; ++pass) {
    CefRect rect(5, 6, 0, 0);
    handler->GetViewRect(browser_.browser, rect);
    // The window overwrites the whole rectangle with (0, 0, 1, 1). The detached handler keeps the
    // origin it was given, (5, 6), and sets just the size. Either way the page gets a rectangle
    // that is not empty.
    EXPECT_EQ(rect, pass == 0 ? CefRect(0, 0, 1, 1) : CefRect(5, 6, 1, 1));
    CefScreenInfo info;
    int x = 0, y = 0;
    EXPECT_FALSE(handler->GetScreenInfo(browser_.browser, info));
    EXPECT_FALSE(handler->GetScreenPoint(browser_.browser, 1, 2, x, y));
    EXPECT_FALSE(handler->GetRootScreenRect(browser_.browser, rect));
    EXPECT_FALSE(handler->StartDragging(browser_.browser, nullptr, DRAG_OPERATION_COPY, 0, 0));
    const std::vector<uint32_t> frame = Frame(20, 20, 0xFFFF0000);
    // Nothing can show this frame; the point is that it is dropped without a view or a window
    // being touched.
    handler->OnPaint(browser_.browser, PET_VIEW, {CefRect(0, 0, 20, 20)}, frame.data(), 20, 20);
    // The remaining steps use the window, which no longer exists in the second pass.
    if (pass == 1)
      break;
    EXPECT_EQ(osr_window_->GetDeviceScaleFactor(), 1.0f);
    // Detached as when the browser closes; the window may then go first.
    handler->OnBeforeClose(browser_.browser);
    osr_window_.reset();
  }
}

TEST_F(OsrViewTest, ADetachFromAnotherThreadTakesEffectWhenItsTaskRunsOnTheMainThread) {
  CreateView();
  CefRefPtr<client::ClientHandlerOsr> handler = osr_window_->handler();
  // Joining at once makes sure the request was made and the captured reference is still valid. The
  // main loop has not run since, so the detach is still waiting as a task.
  std::thread([&handler] { handler->DetachOsrDelegate(); }).join();
  CefRect rect;
  handler->GetViewRect(browser_.browser, rect);
  EXPECT_EQ(rect, CefRect(0, 0, 200, 160)) << "still attached until the task ran";
  DrainMainLoop();
  rect = CefRect(5, 6, 0, 0);
  handler->GetViewRect(browser_.browser, rect);
  EXPECT_EQ(rect, CefRect(5, 6, 1, 1));
}

TEST_F(OsrViewTest, FramesAboveTwoByTwoArePaintedWithThePopupFrameInTheSamePaint) {
  CreateView();
  // An assertion, because the next lines go through the pointer.
  ASSERT_NE(osr_window_->view(), nullptr);
  EXPECT_EQ(osr_window_->view()->Superview(), window_->ContentView());
  CefRect rect;
  osr_window_->GetViewRect(browser_.browser, rect);
  EXPECT_EQ(rect, CefRect(0, 0, 200, 160));

  // Neither side of the first frame is above two, while the second is above two in width alone.
  Paint(PET_VIEW, 2, 2, 0xFFFF0000);
  Paint(PET_VIEW, 3, 1, 0xFFFF0000);
  // The window shows a frame some time after the handler receives it, so the picture is awaited
  // rather than read once.
  EXPECT_TRUE(RunUntil([&] { return ShownAt(0, 159) == 0xFF0000; })) << std::hex << ShownAt(0, 159);

  // The engine answers the popup repaint request at once, inside the view's paint.
  Paint(PET_VIEW, 200, 160, 0xFF0000FF);
  // 190 + 40 reaches 230, which is 30 past the view's edge, so the popup is shown from x 160.
  osr_window_->handler()->OnPopupSize(browser_.browser, CefRect(190, 20, 40, 30));
  // Must be in place before the next view frame, whose paint makes the request. The action then
  // calls the handler's OnPaint again from inside that paint, so the view has to cope with a
  // nested call.
  EXPECT_CALL(*browser_.host, Invalidate(PET_POPUP)).WillOnce([&] {
    Paint(PET_POPUP, 40, 30, 0xFF00FF00);
  });
  Paint(PET_VIEW, 200, 160, 0xFF0000FF);
  // (170, 30) lies in the moved popup, which spans x 160 to 199 and y 20 to 49, but outside its
  // reported place. (100, 100) is page in both cases and must stay blue.
  EXPECT_TRUE(RunUntil([&] { return ShownAt(170, 30) == 0x00FF00 && ShownAt(100, 100) == 0xFF; }))
      << "the popup moved inside the view, over the page";
  // Closes the first phase: a popup request that did not come fails here, and the hiding phase
  // starts with no expectations left over.
  Mock::VerifyAndClearExpectations(browser_.host.get());

  // Hiding it asks for the page under it again; the next view frame has no popup.
  EXPECT_CALL(*browser_.host, Invalidate(PET_VIEW));
  EXPECT_CALL(*browser_.host, Invalidate(PET_POPUP)).Times(0);
  osr_window_->handler()->OnPopupShow(browser_.browser, false);
  Paint(PET_VIEW, 200, 160, 0xFF0000FF);
  EXPECT_TRUE(RunUntil([&] { return ShownAt(170, 30) == 0xFF; }));
}

TEST_F(OsrViewTest, TheScaleFactorAndTheFrameFollowTheViewAndFocusAlwaysGoesToIt) {
  CreateView();
  BrowserOpenGLView* view = osr_window_->view();
  // One notification for five calls: 0.5 and 5.0 must not take effect, 1.0 is the factor already
  // in force, the first 2.0 changes it and the second is no change.
  EXPECT_CALL(*browser_.host, NotifyScreenInfoChanged()).Times(1);
  // The first of the three comes from the change of scale factor, the others from the two changes
  // of size further down.
  EXPECT_CALL(*browser_.host, WasResized()).Times(3);
  for (float scale : {0.5f, 5.0f, 1.0f, 2.0f, 2.0f})
    osr_window_->SetDeviceScaleFactor(scale);
  EXPECT_EQ(osr_window_->GetDeviceScaleFactor(), 2.0f);
  CefScreenInfo info;
  ASSERT_TRUE(osr_window_->GetScreenInfo(browser_.browser, info));
  EXPECT_EQ(info.device_scale_factor, 2.0f);
  // The view is 200 x 160 backing pixels, and at scale 2 the page sees half of that in each
  // direction.
  EXPECT_EQ(info.rect, CefRect(0, 0, 100, 80));
  EXPECT_EQ(info.available_rect, info.rect);

  // The platform window is resized, not the view; the view has to follow its content.
  window_->SetFrame({0, 0, 300, 200}, true);  // the second WasResized
  EXPECT_EQ(view->Frame(), (platform::Rect{0, 0, 300, 200}));
  // A view one backing pixel wide at scale 2 (the third WasResized) is still a pixel wide.
  view->SetFrameSize({1, 1});
  CefRect rect;
  osr_window_->GetViewRect(browser_.browser, rect);
  // One backing pixel at scale 2 is half a unit, which is held at 1 so that the page is not given
  // an empty view.
  EXPECT_EQ(rect, CefRect(0, 0, 1, 1));
  // The argument makes no difference: even false leaves the view as first responder.
  osr_window_->SetFocus(false);
  EXPECT_EQ(window_->FirstResponder(), view);
}

TEST_F(OsrViewTest, AFrameChangeBeforeTheBrowserIsTakenAndAReplacedViewLetsGo) {
  // The browser is deliberately not handed over yet, so the change of size below finds a view with
  // no host to tell.
  osr_window_->CreateBrowser(window_->ContentView(), CefRect(0, 0, 200, 160),
                             CefBrowserSettings(), nullptr, nullptr);
  // A shared reference, so the replaced view can still be examined after ShowPopup has taken it
  // out of the window.
  std::shared_ptr<platform::View> first = osr_window_->view()->shared_from_this();
  first->SetFrameSize({120, 90});
  EXPECT_EQ(first->Frame().width, 120);

  HandlerSide(osr_window_.get())->OnBrowserCreated(browser_.browser);
  EXPECT_CALL(*browser_.host, WasResized()).Times(1);
  // Showing the popup builds a second view in the same parent. The old one must leave the content
  // and drop its browser, or two views would serve one browser.
  osr_window_->ShowPopup(window_->ContentView(), 0, 0, 200, 160);
  EXPECT_EQ(first->Superview(), nullptr);
  EXPECT_EQ(static_cast<BrowserOpenGLView*>(first.get())->GetBrowser(), nullptr);
  // The old view is still held here, so its address cannot have been reused and the comparison is
  // meaningful.
  EXPECT_NE(osr_window_->view(), first.get());
  EXPECT_EQ(osr_window_->view()->Superview(), window_->ContentView());
}

TEST_F(OsrViewTest, AShiftRightDragTurnsThePictureWithoutReachingThePage) {
  CreateView();
  // Brings the pointer to the starting point before the expectations below forbid mouse moves.
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kMove, At(50, 50), -1);
  EXPECT_CALL(*browser_.host, SendMouseClickEvent(_, _, _, _)).Times(0);
  EXPECT_CALL(*browser_.host, SendMouseMoveEvent(_, _)).Times(0);
  // Button 1 is the right button, as the right drag test shows, here with Shift held throughout.
  const auto drag = [&](platform::testing::MouseAction action, double x) {
    platform::testing::SendMouse(*window_, action, At(x, 50), 1,
                                 platform::kEventModifierFlagShift);
  };
  drag(platform::testing::MouseAction::kPress, 50);
  drag(platform::testing::MouseAction::kMove, 80);
  drag(platform::testing::MouseAction::kRelease, 80);
  // This press gets no release, so the turn is still under way when the window goes.
  drag(platform::testing::MouseAction::kPress, 50);
  // A window that goes during the drag leaves the view nothing to turn.
  platform::View* view = osr_window_->view();
  // The view stays in the content after its window is gone, so the next move still arrives at it
  // and must find no renderer to turn.
  osr_window_.reset();
  drag(platform::testing::MouseAction::kMove, 90);
  EXPECT_NE(view->Superview(), nullptr);
}

TEST_F(OsrViewTest, RightDragsAndModifierKeysReachThePageAsThePlatformGivesThem) {
  CreateView();
  // gmock tries the newest matching expectation first. This broad one therefore takes the moves
  // that the specific one for (60, 40), set later, does not match; with the order reversed it
  // would swallow that move too.
  EXPECT_CALL(*browser_.host, SendMouseMoveEvent(_, false)).Times(testing::AnyNumber());
  EXPECT_CALL(*browser_.host, SendMouseClickEvent(_, MBT_RIGHT, false, 1));
  EXPECT_CALL(*browser_.host,
              SendMouseMoveEvent(AllOf(Field(&CefMouseEvent::x, 60), Field(&CefMouseEvent::y, 40),
                                       Field(&CefMouseEvent::modifiers,
                                             EVENTFLAG_RIGHT_MOUSE_BUTTON)),
                                 false));
  EXPECT_CALL(*browser_.host, SendMouseClickEvent(_, MBT_RIGHT, true, 1));
  // Shift alone: its press is no key, its release a key up with no character.
  EXPECT_CALL(*browser_.host,
              SendKeyEvent(AllOf(Field(&CefKeyEvent::type, KEYEVENT_KEYUP),
                                 Field(&CefKeyEvent::native_key_code, 56),
                                 Field(&CefKeyEvent::character, u'\0'))));
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kPress, At(50, 40), 1);
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kMove, At(60, 40), 1);
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kRelease, At(60, 40), 1);
  // The sole key expectation accepts a key up, so an event sent for this press would match nothing
  // and fail the test.
  platform::testing::SendKey(*window_, "Shift", platform::testing::KeyAction::kPress);
  platform::testing::SendKey(*window_, "Shift", platform::testing::KeyAction::kRelease);
}

TEST_F(OsrViewTest, AReleaseOverAMovedPopupCountsOnlyAfterAPressInsideIt) {
  CreateView();
  Paint(PET_VIEW, 200, 160, 0xFF0000FF);
  // Reported at x 190, moved to 160 to fit: presses inside it go 30 pixels right.
  osr_window_->handler()->OnPopupSize(browser_.browser, CefRect(190, 20, 40, 30));
  // The order matters as well as the count: the press on the page, then the press and the release
  // in the popup. A release let through from the first click would fail.
  testing::InSequence in_order;
  EXPECT_CALL(*browser_.host, SendMouseClickEvent(Field(&CefMouseEvent::x, 50), _, false, _));
  // The popup was moved left by 30, so a press at 170 is sent as 200 and a release at 175 as 205,
  // where the page believes its popup to be.
  EXPECT_CALL(*browser_.host, SendMouseClickEvent(Field(&CefMouseEvent::x, 200), _, false, _));
  EXPECT_CALL(*browser_.host, SendMouseClickEvent(Field(&CefMouseEvent::x, 205), _, true, _));
  const auto click = [&](double press_x, double release_x) {
    platform::testing::SendMouse(*window_, platform::testing::MouseAction::kPress,
                                 At(press_x, 30));
    platform::testing::SendMouse(*window_, platform::testing::MouseAction::kRelease,
                                 At(release_x, 30));
  };
  click(50, 170);   // the release is dropped
  click(170, 175);  // both sent, shifted by the offset
}

// The first three fields are the platform's event, the last two the answers expected of
// GetModifiers and IsKeyUpEvent for it.
struct ModifierCase {
  EventType type;
  uint64_t flags;
  uint16_t key_code;
  uint32_t modifiers;
  bool key_up;
};

TEST(OsrEventTranslatorTest, ModifiersKeypadKeysAndKeyUps) {
  // A change of flags has no direction of its own: it is a key up when the flag belonging to that
  // key is missing. Key 56 with Shift set is a press and without it a release, and key 59 is
  // released although Option is set. Key 40 is no modifier, so it is not a key up. Code 87 marks
  // the keypad for key events but not for a mouse button.
  const ModifierCase cases[] = {
      {EventType::kKeyDown, platform::kEventModifierFlagShift | platform::kEventModifierFlagCommand,
       0, EVENTFLAG_SHIFT_DOWN | EVENTFLAG_COMMAND_DOWN, false},
      {EventType::kKeyDown, platform::kEventModifierFlagCapsLock, 87,
       EVENTFLAG_CAPS_LOCK_ON | EVENTFLAG_IS_KEY_PAD, false},  // keypad 5
      {EventType::kKeyUp, 0, 66, 0, true},                      // not a keypad key
      {EventType::kFlagsChanged, platform::kEventModifierFlagShift, 56, EVENTFLAG_SHIFT_DOWN,
       false},
      {EventType::kFlagsChanged, 0, 56, 0, true},
      {EventType::kFlagsChanged, platform::kEventModifierFlagOption, 59, EVENTFLAG_ALT_DOWN,
       true},  // Control released while Option is held
      {EventType::kFlagsChanged, 0, 40, 0, false},
      {EventType::kLeftMouseDragged, platform::kEventModifierFlagControl, 0,
       EVENTFLAG_CONTROL_DOWN | EVENTFLAG_LEFT_MOUSE_BUTTON, false},
      {EventType::kOtherMouseUp, 0, 0, EVENTFLAG_MIDDLE_MOUSE_BUTTON, false},
      {EventType::kRightMouseDown, 0, 87, EVENTFLAG_RIGHT_MOUSE_BUTTON, false},
  };
  for (const ModifierCase& c : cases) {
    // The rows share the same two expectation lines, so the trace tells which one failed.
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.key_code);
    EXPECT_EQ(OsrEventTranslator::GetModifiers(c.type, c.flags, c.key_code), c.modifiers);
    EXPECT_EQ(OsrEventTranslator::IsKeyUpEvent(c.type, c.flags, c.key_code), c.key_up);
  }
  EXPECT_EQ(OsrEventTranslator::GetTouchPhase(platform::kTouchPhaseBegan), CEF_TET_PRESSED);
  EXPECT_EQ(OsrEventTranslator::GetTouchPhase(platform::kTouchPhaseMoved), CEF_TET_MOVED);
  EXPECT_EQ(OsrEventTranslator::GetTouchPhase(platform::kTouchPhaseEnded), CEF_TET_RELEASED);
  EXPECT_EQ(OsrEventTranslator::GetTouchPhase(platform::kTouchPhaseCancelled),
            CEF_TET_CANCELLED);
}

// The switch has to be given when the base fixture is constructed, before the off-screen window
// exists, so it needs a fixture of its own and cannot be set in a test body.
class OsrCursorTest : public OsrViewTest {
 protected:
  OsrCursorTest() : OsrViewTest({"--mouse-cursor-change-disabled"}) {}
};

TEST_F(OsrViewTest, CursorChangesShowTheCursorAndAreAlwaysHandled) {
  CreateView();
  // The handler takes a mutable cursor handle while the platform returns a constant one, hence the
  // cast. A true result tells the engine that the change has been dealt with.
  EXPECT_TRUE(osr_window_->handler()->OnCursorChange(
      browser_.browser, const_cast<platform::Cursor*>(&platform::Cursor::IBeamCursor()), CT_IBEAM,
      CefCursorInfo()));
  // Cursors are compared by address, as the one set must be the very object passed in.
  EXPECT_EQ(&platform::Cursor::CurrentCursor(), &platform::Cursor::IBeamCursor());
}

TEST_F(OsrCursorTest, WithCursorChangesDisabledTheCursorStaysAndTheChangeIsHandled) {
  CreateView();
  // Sets a known cursor first, since an earlier test may have left the I-beam, which would look
  // the same as a change let through.
  platform::Cursor::ArrowCursor().Set();
  EXPECT_TRUE(osr_window_->handler()->OnCursorChange(
      browser_.browser, const_cast<platform::Cursor*>(&platform::Cursor::IBeamCursor()), CT_IBEAM,
      CefCursorInfo()));
  EXPECT_EQ(&platform::Cursor::CurrentCursor(), &platform::Cursor::ArrowCursor());
}

TEST_F(OsrViewTest, TheInputMethodsCompositionGoesOutAtOnceAndPlainKeysAsKeyAndCharacter) {
  CreateView();
  // Key and input method events go to the first responder, so the view must have focus before they
  // are sent.
  osr_window_->SetFocus(true);
  EXPECT_CALL(*browser_.host,
              ImeSetComposition(CefString(u"ni"), testing::SizeIs(1), _, _));
  EXPECT_CALL(*browser_.host, ImeCommitText(CefString(u"你"), _, 0));
  // Typing a plain letter yields two events, a key down and then a character. These expectations
  // tell them apart by type and do not check their order.
  EXPECT_CALL(*browser_.host, SendKeyEvent(Field(&CefKeyEvent::type, KEYEVENT_KEYDOWN)));
  EXPECT_CALL(*browser_.host, SendKeyEvent(AllOf(Field(&CefKeyEvent::type, KEYEVENT_CHAR),
                                                 Field(&CefKeyEvent::character, u'a'))));
  // The first text is the composition in progress, the second the committed one. So "ni" is shown
  // with one underline, then an empty composition and the commit replace it.
  ASSERT_TRUE(platform::testing::SendInputMethodEvent(*window_, "ni", ""));
  ASSERT_TRUE(platform::testing::SendInputMethodEvent(*window_, "", "你"));
  platform::testing::SendKey(*window_, "a", platform::testing::KeyAction::kPress);
}

TEST_F(OsrViewTest, DragsOverTheViewReachTheHostWithTheirTextAndTheFilesThatExist) {
  CreateView();
  const std::string existing = ::testing::TempDir() + "osr-view-dropped.txt";
  std::ofstream(existing) << "x";
  platform::DraggingInfo words;
  words.location_in_window = At(30, 40);
  words.source_operation_mask = platform::kDragOperationCopy;
  words.text = "dropped words";
  // Copied to keep the same location and operations; with the text cleared, files are all it
  // carries.
  platform::DraggingInfo files = words;
  files.text.clear();
  // The missing path comes first, so a view that merely took the first file would report the wrong
  // name below.
  files.file_paths = {"/nowhere/missing.txt", existing};

  // Keeps the data of both enters in order: the text first, then the files.
  std::vector<CefRefPtr<CefDragData>> entered;
  EXPECT_CALL(*browser_.host,
              DragTargetDragEnter(_, AllOf(Field(&CefMouseEvent::x, 30), Field(&CefMouseEvent::y, 40)),
                                  DRAG_OPERATION_COPY))
      .Times(2)
      .WillRepeatedly([&](CefRefPtr<CefDragData> data, const CefMouseEvent&,
                          cef_drag_operations_mask_t) { entered.push_back(data); });
  EXPECT_CALL(*browser_.host, DragTargetDragOver(_, DRAG_OPERATION_COPY)).Times(3);
  EXPECT_CALL(*browser_.host, DragTargetDrop(_));
  EXPECT_CALL(*browser_.host, DragTargetDragLeave());
  using platform::testing::DragAction;
  // Accepted although the page has not answered yet; its first answer comes with UpdateDragCursor.
  EXPECT_TRUE(platform::testing::SendDrag(*window_, DragAction::kEnter, words));
  // The page's answer is what the view reports from then on.
  osr_window_->handler()->UpdateDragCursor(browser_.browser, DRAG_OPERATION_NONE);
  // The refusal goes back to the drag's source. The host is still given the source's own copy
  // operation, not the page's last answer.
  EXPECT_FALSE(platform::testing::SendDrag(*window_, DragAction::kMove, words));
  osr_window_->handler()->UpdateDragCursor(browser_.browser, DRAG_OPERATION_COPY);
  EXPECT_TRUE(platform::testing::SendDrag(*window_, DragAction::kDrop, words));
  EXPECT_TRUE(platform::testing::SendDrag(*window_, DragAction::kEnter, files));
  platform::testing::SendDrag(*window_, DragAction::kLeave, files);

  // Guards the two indexes used below.
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[0]->GetFragmentText(), "dropped words");
  EXPECT_TRUE(entered[1]->IsFile());
  EXPECT_EQ(entered[1]->GetFileName(), "osr-view-dropped.txt");
  std::remove(existing.c_str());
}

TEST_F(OsrViewTest, WithoutABrowserADragOverTheViewIsRefusedAndNothingIsCalled) {
  osr_window_->CreateBrowser(window_->ContentView(), CefRect(0, 0, 200, 160),
                             CefBrowserSettings(), nullptr, nullptr);
  // The browser double exists, but the view was not given it, so the host must not hear of the
  // drag.
  EXPECT_CALL(*browser_.host, DragTargetDragEnter(_, _, _)).Times(0);
  platform::DraggingInfo words;
  words.location_in_window = At(30, 40);
  words.source_operation_mask = platform::kDragOperationCopy;
  words.text = "dropped words";
  EXPECT_FALSE(
      platform::testing::SendDrag(*window_, platform::testing::DragAction::kEnter, words));
}

// Plays the destination of the page's drags: keeps each offer with its data, answers
// `outcome`.
class OsrDragSourceTest : public OsrViewTest {
 protected:
  OsrDragSourceTest() {
    platform::DraggingSession::SetModalHandlerForTesting(
        [this](const platform::DraggingSession::Offer& offer) {
          // The offer is copied because it is passed by reference. The data is fetched type by
          // type, and keeping it in a map makes later comparisons independent of the order in
          // which types were offered.
          Taken taken{offer.location_in_window, offer.allowed_operations, {}};
          for (const std::string& mime_type : offer.mime_types)
            taken.data[mime_type] = offer.data(mime_type);
          offers.push_back(taken);
          // Read when the drag happens, not when the handler is installed, so a test can still
          // change it in its body.
          return outcome;
        });
  }
  // The handler captures this fixture and is held outside it, so it must be taken out before the
  // fixture goes, or a later drag would call into a dead object.
  ~OsrDragSourceTest() override { platform::DraggingSession::SetModalHandlerForTesting(nullptr); }

  struct Taken {
    platform::Point at;
    unsigned allowed;
    std::map<std::string, std::string> data;
  };
  std::vector<Taken> offers;
  // By default the destination claims both operations, the case in which the page must be told of
  // a single one.
  platform::DraggingSession::Outcome outcome{
      platform::kDragOperationCopy | platform::kDragOperationMove, {0, 0}};
};

TEST_F(OsrDragSourceTest, APageDragOfALinkOffersItsURLAndAMoveWithCopyEndsAsCopy) {
  CreateView();
  CefRefPtr<FakeDragData> link = new FakeDragData();
  link->link_url = "https://example.org/page";
  link->link_title = "Example";
  const platform::Rect content = window_->ConvertRectToScreen(window_->ContentView()->Bounds());
  // Screen points count from the bottom, so 70 below the top of a content 160 high is 90 above its
  // lower edge. The page must get this back as (50, 70).
  outcome.screen_point = {content.x + 50, content.y + 160 - 70};
  // The destination reports copy and move together, and copy is what the page is told. Telling it
  // of a move could make it delete the source.
  EXPECT_CALL(*browser_.host, DragSourceEndedAt(50, 70, DRAG_OPERATION_COPY));
  EXPECT_CALL(*browser_.host, DragSourceSystemDragEnded());
  EXPECT_TRUE(osr_window_->handler()->StartDragging(
      browser_.browser, link,
      static_cast<cef_drag_operations_mask_t>(DRAG_OPERATION_COPY | DRAG_OPERATION_MOVE), 10, 20));
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].at, At(10, 20));
  EXPECT_EQ(offers[0].allowed, platform::kDragOperationCopy | platform::kDragOperationMove);
  // The whole map is compared, so the link's title must not turn up as a further type. The line
  // break is part of the URI list format.
  EXPECT_EQ(offers[0].data, (std::map<std::string, std::string>{
                                {"text/uri-list", "https://example.org/page\r\n"}}));
}

TEST_F(OsrDragSourceTest, APageDragOfAFileOffersItsContentsAndTextAsTheirTypes) {
  CreateView();
  CefRefPtr<FakeDragData> file = new FakeDragData();
  file->file_name = "report.pdf";
  file->contents = std::string(300, 'p');
  file->fragment_text = "the report";
  CefRefPtr<FakeDragData> no_extension = new FakeDragData();
  no_extension->file_name = "png";
  no_extension->contents = "not a picture";
  // A file name without contents or text gives no type to offer, yet the drag still starts, which
  // is why three offers are counted.
  CefRefPtr<FakeDragData> empty = new FakeDragData();
  empty->file_name = "empty.pdf";
  for (const auto& data : {file, no_extension, empty})
    osr_window_->handler()->StartDragging(browser_.browser, data, DRAG_OPERATION_COPY, 0, 0);
  ASSERT_EQ(offers.size(), 3u);
  // The type follows from the extension of the file name, while the fragment text travels beside
  // it as plain text.
  EXPECT_EQ(offers[0].data, (std::map<std::string, std::string>{
                                {"application/pdf", file->contents}, {"text/plain", "the report"}}));
  // A name without a "." is its own extension.
  EXPECT_EQ(offers[1].data,
            (std::map<std::string, std::string>{{"image/png", "not a picture"}}));
  EXPECT_TRUE(offers[2].data.empty());
}

TEST_F(OsrDragSourceTest, APageDragStartsAtItsPointWithTheScaleFactorOfNow) {
  CreateView();
  CefRefPtr<FakeDragData> words = new FakeDragData();
  words->fragment_text = "words";
  osr_window_->handler()->StartDragging(browser_.browser, words, DRAG_OPERATION_COPY, 10, 20);
  // Changed between two otherwise equal drags, so a factor remembered from the first would give
  // the second the wrong point.
  osr_window_->SetDeviceScaleFactor(2);
  osr_window_->handler()->StartDragging(browser_.browser, words, DRAG_OPERATION_COPY, 10, 20);
  ASSERT_EQ(offers.size(), 2u);
  // The page's point is multiplied by the scale factor and divided by the window's backing scale.
  // At factor 2, (10, 20) becomes (20, 40) backing pixels before the division.
  const double backing = window_->BackingScaleFactor();
  EXPECT_EQ(offers[0].at, At(10 / backing, 20 / backing));
  EXPECT_EQ(offers[1].at, At(20 / backing, 40 / backing));
}

TEST_F(OsrDragSourceTest, ThePagesOwnDragComingBackDropsAClonedDataWithoutFileContents) {
  CreateView();
  CefRefPtr<FakeDragData> file = new FakeDragData();
  file->file_name = "report.pdf";
  file->contents = "contents";
  CefRefPtr<CefDragData> entered;
  EXPECT_CALL(*browser_.host, DragTargetDragEnter(_, _, _))
      .WillOnce(testing::SaveArg<0>(&entered));
  // The destination is the view itself.
  platform::DraggingSession::SetModalHandlerForTesting(
      [this](const platform::DraggingSession::Offer& offer) {
        // Carries neither text nor files, so whatever data reaches the host must be what the view
        // kept from its own drag.
        platform::DraggingInfo back;
        back.location_in_window = At(5, 5);
        back.source_operation_mask = offer.allowed_operations;
        platform::testing::SendDrag(*window_, platform::testing::DragAction::kEnter, back);
        return platform::DraggingSession::Outcome{};
      });
  // The drag is modal: the handler above, and the enter it sends, have run by the time this
  // returns.
  osr_window_->handler()->StartDragging(browser_.browser, file, DRAG_OPERATION_COPY, 0, 0);
  ASSERT_TRUE(entered);
  // The contents are removed from a clone, since the page still holds the original. With no writer
  // GetFileContents returns the size: 0 for the clone and 8, the length of "contents", for the
  // original.
  EXPECT_EQ(file->clones, 1);
  EXPECT_EQ(entered->GetFileContents(nullptr), 0u);
  EXPECT_EQ(file->GetFileContents(nullptr), 8u);
}

}  // namespace
