// A native window configured for off-screen rendering, with the real engine, on an X server
// of its own: what its OpenGL view shows and what its input does to the page. CTest runs it
// at backing scale 1 and 2 (QT_SCALE_FACTOR); the page's coordinates are logical pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>

#include "browser/browser_opengl_view.h"
#include "browser/root_window_manager.h"
#include "include/cef_app.h"
#include "platform/accessibility.h"
#include "platform/qt/accessibility.h"
#include "platform/drag_pasteboard.h"
#include "platform/test_input.h"
#include "platform/view.h"
#include "platform/window.h"
#include "shared/vek_configuration.h"
#include "support/x_server.h"
#include "tests/e2e/e2e_support.h"
#include "tests/windows/engine_runtime.h"
#include "tests/windows/window_test_support.h"

namespace {

const auto* const kXServer =
    ::testing::AddGlobalTestEnvironment(new x11_test::XServerEnvironment("1280x800x24"));

// Left half green, right half blue; records input as reports "input".
constexpr char kInputPage[] = R"(<!DOCTYPE html>
<html><head><title>Input page</title><style>
  body { margin: 0; height: 3000px; background: linear-gradient(to right, #00ff00 50%, #0000ff 50%)
         fixed; }
</style></head><body><script>
// Numbered, since the reports may arrive out of order.
let reports = 0;
const report = (value) => fetch("/report?name=input&value=" +
    encodeURIComponent(String(++reports).padStart(3, "0") + " " + value));
const mods = (e) => (e.ctrlKey ? "ctrl+" : "") + (e.altKey ? "alt+" : "") +
                    (e.shiftKey ? "shift+" : "") + (e.metaKey ? "meta+" : "");
addEventListener("mousedown", (e) => report("down " + e.button + " " + e.clientX + "," + e.clientY));
addEventListener("keydown", (e) => report("key " + mods(e) + e.key));
addEventListener("wheel", (e) => report("wheel " + (e.deltaY > 0 ? "down" : "up")));
addEventListener("touchstart", (e) => report("touchstart " + e.touches.length + " " +
    Math.round(e.touches[0].clientX) + "," + Math.round(e.touches[0].clientY)));
addEventListener("touchend", (e) => report("touchend " + e.touches.length));
addEventListener("load", () => report("loaded " + innerWidth + "x" + innerHeight));
addEventListener("resize", () => report("resized " + innerWidth + "x" + innerHeight));
// Where each scroll ended, numbered on their own as reports "scrolled".
let scrolls = 0;
document.addEventListener("scrollend", () => fetch("/report?name=scrolled&value=" +
    String(++scrolls).padStart(3, "0") + " " + scrollY));
</script></body></html>)";

bool IsNear(uint32_t argb, uint32_t rgb) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 16)
      return false;
  }
  return true;
}

class OsrWindowTest : public WindowTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(EngineRuntime::Start()); }
  static void TearDownTestSuite() { EngineRuntime::Stop(); }

  explicit OsrWindowTest(const std::vector<const char*>& switches = {}) : WindowTest(switches) {
    server_.AddPage("/input", kInputPage);
    context_.manager = &manager_;
  }
  ~OsrWindowTest() override { context_.manager = nullptr; }

  // Opens the off-screen window on the input page; false when it never showed the page.
  bool OpenWindow() {
    return OpenWindowOn("/input") && WaitForInput(1) && RunUntil([&] {
             return IsShowing(0.25, 0x00FF00) && IsShowing(0.75, 0x0000FF);
           });
  }
  // Opens the off-screen window on the page at `path`; false when it has no window.
  bool OpenWindowOn(const std::string& path) {
    auto config = std::make_unique<client::RootWindowConfig>();
    config->with_controls = false;
    config->with_osr = true;
    config->url = server_.Url(path);
    VekConfiguration::get()->SetStringConfig("toolkitUrl", config->url);
    root_window_ = manager_.CreateRootWindow(std::move(config));
    window_ = PlatformWindow(*root_window_);
    return window_ != nullptr;
  }

  // The view of the off-screen browser.
  client::BrowserOpenGLView* View() const {
    for (const auto& subview : window_->ContentView()->Subviews()) {
      if (auto* view = dynamic_cast<client::BrowserOpenGLView*>(subview.get()))
        return view;
    }
    return nullptr;
  }

  // Whether the window shows `rgb` at `fraction` of its width, half way down.
  bool IsShowing(double fraction, uint32_t rgb) const {
    const platform::Image shot = platform::testing::CaptureWindow(*window_);
    return !shot.IsEmpty() &&
           IsNear(shot.PixelAt(int(shot.Width() * fraction), shot.Height() / 2), rgb);
  }

  // The page's input reports in the order it made them.
  std::vector<std::string> Input() const { return InOrder("input"); }
  // The page's scroll positions, each as a scroll ended, in order.
  std::vector<std::string> Scrolls() const { return InOrder("scrolled"); }
  // The page's numbered reports `name` in the order it made them, without their numbers.
  std::vector<std::string> InOrder(const std::string& name) const {
    std::vector<std::string> reports = server_.Reports(name);
    std::sort(reports.begin(), reports.end());
    for (std::string& report : reports)
      report.erase(0, 4);
    return reports;
  }
  // What the page reports when it has loaded in the whole window: its size in logical pixels.
  std::string LoadedReport() const {
    const platform::Rect content = window_->ContentView()->Frame();
    return "loaded " + std::to_string(int(content.width)) + "x" +
           std::to_string(int(content.height));
  }
  // Waits until the page made `count` input reports.
  bool WaitForInput(size_t count) {
    return RunUntil([&] { return server_.Reports("input").size() >= count; });
  }

  // The window content's point at (x, y) with the origin at the top left.
  platform::Point At(double x, double y) const {
    return {x, window_->ContentView()->Frame().height - y};
  }

  e2e::LocalServer server_;
  client::RootWindowManager manager_{true};
  scoped_refptr<client::RootWindow> root_window_;
  platform::Window* window_ = nullptr;
};

TEST_F(OsrWindowTest, ShowsThePageInItsOpenGLViewRepaintsAtANewSizeAndClosesInTwoPasses) {
  ASSERT_TRUE(OpenWindow()) << testing::PrintToString(Input());
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetDeviceScaleFactor(), float(window_->BackingScaleFactor()));
  EXPECT_EQ(Input()[0], LoadedReport());

  // Device pixels on the screen, logical ones in the page.
  window_->SetFrame({0, 0, 480, 300}, true);
  const int shown_width = int(480 * window_->BackingScaleFactor());
  EXPECT_TRUE(RunUntil([&] {
    const platform::Image shot = platform::testing::CaptureWindow(*window_);
    return shot.Width() == shown_width && IsShowing(0.45, 0x00FF00) && IsShowing(0.55, 0x0000FF);
  }));
  EXPECT_TRUE(RunUntil([&] { return Input().back() == "resized 480x300"; }))
      << testing::PrintToString(Input());

  // Without force the page is asked first; the browser's own close brings the second pass.
  std::shared_ptr<platform::Window> window = window_->shared_from_this();
  manager_.CloseAllWindows(false);
  EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(manager_.GetActiveRootWindow(), nullptr);
}

TEST_F(OsrWindowTest, ClicksKeysAndWheelsReachThePageAsTheKeyFilterLetsThem) {
  ASSERT_TRUE(OpenWindow());
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kPress, At(100, 200));
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kRelease, At(100, 200));
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kPress, At(500, 50), 1);
  platform::testing::SendMouse(*window_, platform::testing::MouseAction::kRelease, At(500, 50), 1);
  for (const char* keys : {"a", "Shift+B", "Ctrl+W", "Alt+X", "c"})
    platform::testing::SendKey(*window_, keys);
  ASSERT_TRUE(WaitForInput(7));

  // A scroll gesture, one event at a time (the engine merges wheel events close together),
  // whose end the view sees both on its way and as its own.
  const unsigned phases[] = {platform::kEventPhaseBegan, platform::kEventPhaseChanged,
                             platform::kEventPhaseEnded};
  for (size_t i = 0; i < std::size(phases); ++i) {
    platform::testing::SendScrollWheel(*window_, At(300, 300), 0, -1, phases[i]);
    ASSERT_TRUE(WaitForInput(8 + i));
  }
  platform::testing::SendScrollWheel(*window_, At(300, 300), 0, 1);
  ASSERT_TRUE(WaitForInput(11));
  // The page scrolls after its wheel listeners ran: down to 120, then back up to 80.
  EXPECT_TRUE(RunUntil([&] {
    const std::vector<std::string> scrolls = Scrolls();
    const auto down = std::find(scrolls.begin(), scrolls.end(), "120");
    return down != scrolls.end() && scrolls.back() == "80";
  })) << testing::PrintToString(Scrolls());

  // The lock-down's key filter swallows Control-W (Command-W in the mac roles).
  EXPECT_THAT(Input(), testing::ElementsAre(LoadedReport(), "down 0 100,200", "down 2 500,50",
                                            "key a", "key shift+B", "key alt+x", "key c",
                                            "wheel down", "wheel down", "wheel down",
                                            "wheel up"));
  manager_.CloseAllWindows(true);
  EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
}

// The first interface under `interface` (depth first) with `role` and `name`; null for none.
QAccessibleInterface* FindAccessible(QAccessibleInterface* interface, QAccessible::Role role,
                                     const QString& name, int depth = 0) {
  if (!interface || depth > 20)
    return nullptr;
  if (interface->role() == role && interface->text(QAccessible::Name) == name)
    return interface;
  for (int i = 0; i < interface->childCount(); ++i) {
    if (QAccessibleInterface* found = FindAccessible(interface->child(i), role, name, depth + 1))
      return found;
  }
  return nullptr;
}

int g_focus_notifications = 0;

void CountFocusNotifications(platform::AccessibilityObject* object,
                             const std::string& notification) {
  g_focus_notifications += notification == platform::kAccessibilityFocusedUIElementChangedNotification;
}

TEST_F(OsrWindowTest, AssistiveClientsFindTheButtonPressItAndHearTheFocusMove) {
  ASSERT_TRUE(OpenWindow());
  CefRefPtr<CefBrowser> browser = root_window_->GetBrowser();
  browser->GetMainFrame()->ExecuteJavaScript(
      "const button = document.createElement('button'); button.textContent = 'Send answers';"
      "button.onclick = () => report('pressed'); document.body.prepend(button);"
      "const field = document.createElement('input'); field.ariaLabel = 'Your name';"
      "document.body.append(field);",
      "", 0);
  browser->GetHost()->SetAccessibilityState(STATE_ENABLED);

  // As an assistive tool reads the view: by role and name, through the platform's interfaces.
  QAccessibleInterface* button = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    button = FindAccessible(platform::qt::AccessibleInterfaceFor(View()), QAccessible::Button,
                            "Send answers");
    return button != nullptr;
  }));
  ASSERT_TRUE(button->actionInterface());
  button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(RunUntil([&] {
    const std::vector<std::string> reports = Input();
    return std::find(reports.begin(), reports.end(), "pressed") != reports.end();
  }));

  g_focus_notifications = 0;
  const platform::qt::AccessibilityObserver previous =
      platform::qt::SetAccessibilityObserver(CountFocusNotifications);
  browser->GetMainFrame()->ExecuteJavaScript("field.focus()", "", 0);
  EXPECT_TRUE(RunUntil([&] {
    platform::AccessibilityObject* focused = View()->AccessibilityFocusedUIElement();
    return g_focus_notifications > 0 && focused &&
           focused->AccessibilityAttributeValue(platform::kAccessibilityTitleAttribute) ==
               platform::AccessibilityValue(std::string("Your name"));
  }));
  platform::qt::SetAccessibilityObserver(previous);
  manager_.CloseAllWindows(true);
  EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
}

class OsrTouchTest : public OsrWindowTest {
 protected:
  OsrTouchTest() : OsrWindowTest({"--touch-events=enabled"}) {}

  std::vector<std::string> TouchReports() const {
    std::vector<std::string> touches;
    for (const std::string& report : Input()) {
      if (report.rfind("touch", 0) == 0)
        touches.push_back(report);
    }
    return touches;
  }
  void Tap(double x, double y) {
    platform::testing::SendTouch(*window_, platform::testing::TouchAction::kPress, 1, At(x, y));
    platform::testing::SendTouch(*window_, platform::testing::TouchAction::kRelease, 1, At(x, y));
  }
};

TEST_F(OsrTouchTest, WithCapsLockOnATapOfTheTouchScreenFiresTouchEvents) {
  ASSERT_TRUE(OpenWindow());
  // Caps Lock off: the touch screen's tap is a click.
  Tap(400, 300);
  EXPECT_TRUE(RunUntil([&] {
    const std::vector<std::string> reports = Input();
    return std::find(reports.begin(), reports.end(), "down 0 400,300") != reports.end();
  }));
  EXPECT_THAT(TouchReports(), testing::IsEmpty());

  platform::testing::SendKey(*window_, "CapsLock+CapsLock", platform::testing::KeyAction::kPress);
  Tap(500, 350);
  EXPECT_TRUE(RunUntil([&] { return TouchReports().size() == 2; }));
  EXPECT_THAT(TouchReports(), testing::ElementsAre("touchstart 1 500,350", "touchend 0"));
  manager_.CloseAllWindows(true);
  EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
}

// A field, a text area, a drop target and words to drag; reports what they get as "input".
constexpr char kTextPage[] = R"(<!DOCTYPE html>
<html><head><title>Text page</title></head><body style="margin:0">
<input id=field style="position:absolute;left:0;top:0;width:300px;height:30px">
<textarea id=area style="position:absolute;left:0;top:100px;width:300px;height:60px"></textarea>
<div id=target style="position:absolute;left:400px;top:0;width:300px;height:300px">here</div>
<p id=words style="position:absolute;left:0;top:350px;margin:0;font-size:40px">drag these</p>
<script>
let reports = 0;
const report = (value) => fetch("/report?name=input&value=" +
    encodeURIComponent(String(++reports).padStart(3, "0") + " " + value));
field.addEventListener("mouseup", () => report("clicked"));
field.addEventListener("input", () => report("field " + field.value));
field.addEventListener("compositionend", (e) => report("end " + e.data));
area.addEventListener("input", () => report("area " + area.value));
target.addEventListener("dragover", (e) => e.preventDefault());
target.addEventListener("drop", (e) => { e.preventDefault(); report("drop " +
    [...e.dataTransfer.files].map((f) => f.name).join() + "|" + e.dataTransfer.getData("text")); });
words.addEventListener("dragend", () => report("dragend"));
words.addEventListener("mousedown", () => report("pressed"));
addEventListener("mousemove", (e) => { if (e.buttons) report("moved"); });
addEventListener("load", () => { field.focus(); report("loaded"); });
</script></body></html>)";

class OsrTextTest : public OsrWindowTest {
 protected:
  OsrTextTest() { server_.AddPage("/text", kTextPage); }
  ~OsrTextTest() override { platform::DraggingSession::SetModalHandlerForTesting(nullptr); }

  // Opens the window on the text page and clicks into its field. The page has the click
  // before anything the test runs in it afterwards: input and scripts reach it on separate
  // ways.
  bool OpenTextWindow() {
    if (!OpenWindowOn("/text") || !WaitForInput(1))
      return false;
    using platform::testing::MouseAction;
    platform::testing::SendMouse(*window_, MouseAction::kPress, At(50, 15));
    platform::testing::SendMouse(*window_, MouseAction::kRelease, At(50, 15));
    return LastReportIs("clicked");
  }
  // Waits until the page's last report is `report`.
  bool LastReportIs(const std::string& report) {
    return RunUntil([&] { return !Input().empty() && Input().back() == report; });
  }
  void Drag(const platform::DraggingInfo& info) {
    using platform::testing::DragAction;
    for (DragAction action : {DragAction::kEnter, DragAction::kMove, DragAction::kDrop})
      platform::testing::SendDrag(*window_, action, info);
  }
  platform::DraggingInfo DragAt(double x, double y, unsigned mask) const {
    platform::DraggingInfo info;
    info.location_in_window = At(x, y);
    info.source_operation_mask = mask;
    return info;
  }
};

TEST_F(OsrTextTest, TheInputMethodsCompositionShowsInTheFieldItsCommitOnceAndACancelRemovesIt) {
  ASSERT_TRUE(OpenTextWindow());
  ASSERT_TRUE(platform::testing::SendInputMethodEvent(*window_, "ni", ""));
  EXPECT_TRUE(LastReportIs("field ni")) << testing::PrintToString(Input());
  ASSERT_TRUE(platform::testing::SendInputMethodEvent(*window_, "", "你好"));
  EXPECT_TRUE(LastReportIs("end 你好")) << testing::PrintToString(Input());
  ASSERT_TRUE(platform::testing::SendInputMethodEvent(*window_, "xy", ""));
  EXPECT_TRUE(LastReportIs("field 你好xy"));
  ASSERT_TRUE(platform::testing::SendInputMethodEvent(*window_, "", ""));
  EXPECT_TRUE(LastReportIs("end ")) << testing::PrintToString(Input());
  root_window_->GetBrowser()->GetMainFrame()->ExecuteJavaScript(
      "report('value ' + field.value)", "", 0);
  EXPECT_TRUE(LastReportIs("value 你好"));
  manager_.CloseAllWindows(true);
  EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
}

// What Qt's X input method makes of keys typed on the X server, on the text page.
class OsrXInputMethodTest : public OsrTextTest {
 protected:
  // Opens the text window and types a dead acute and an e (the US international layout's
  // keys) on the X server; skips the test without one.
  void TypeDeadAcuteAndE() {
    ASSERT_TRUE(OpenTextWindow());
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "Qt runs on no X server";
    typed_ = std::system("setxkbmap -layout us -variant intl && xdotool key dead_acute e") == 0;
    ASSERT_TRUE(typed_);
  }
  // Waits until the page reports `report`.
  bool Reported(const std::string& report) {
    return RunUntil([&] {
      const std::vector<std::string> reports = Input();
      return std::find(reports.begin(), reports.end(), report) != reports.end();
    });
  }
  // The field's value as the page reads it.
  bool FieldValueIs(const std::string& value) {
    root_window_->GetBrowser()->GetMainFrame()->ExecuteJavaScript(
        "report('value ' + field.value)", "", 0);
    return LastReportIs("value " + value);
  }
  void TearDown() override {
    if (typed_)
      std::system("setxkbmap -layout us");
    if (root_window_) {
      manager_.CloseAllWindows(true);
      EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
    }
  }

  bool typed_ = false;
};

// Qt's own X input method (compose, its default) commits the "é" the two keys make.
TEST_F(OsrXInputMethodTest, ADeadKeyComposesThroughQtsInputMethod) {
  if (std::getenv("QT_IM_MODULE"))
    GTEST_SKIP() << "another input method: " << std::getenv("QT_IM_MODULE");
  TypeDeadAcuteAndE();
  if (IsSkipped() || HasFatalFailure())
    return;
  EXPECT_TRUE(Reported("field \u00e9")) << testing::PrintToString(Input());
  EXPECT_TRUE(FieldValueIs("\u00e9"));
}

// IBus (run by ibus_session.sh) shows the dead key as the composition, then commits "é".
TEST_F(OsrXInputMethodTest, ADeadKeyShowsAsACompositionThroughIBus) {
  if (std::string(std::getenv("QT_IM_MODULE") ? std::getenv("QT_IM_MODULE") : "") != "ibus")
    GTEST_SKIP() << "IBus runs under ibus_session.sh";
  TypeDeadAcuteAndE();
  if (IsSkipped() || HasFatalFailure())
    return;
  // The page's reports may reach the server out of order: each is awaited, then their order
  // (the page numbers them) is checked.
  for (const char* report : {"field \u00b4", "field \u00e9", "end \u00e9"})
    EXPECT_TRUE(Reported(report)) << report << testing::PrintToString(Input());
  const std::vector<std::string> reports = Input();
  const auto composing = std::find(reports.begin(), reports.end(), "field \u00b4");
  EXPECT_NE(composing, reports.end()) << testing::PrintToString(reports);
  EXPECT_NE(std::find(composing, reports.end(), "field \u00e9"), reports.end())
      << testing::PrintToString(reports);
  EXPECT_TRUE(FieldValueIs("\u00e9"));
}

TEST_F(OsrTextTest, TextAndFilesDropIntoThePageAndTheLockDownStillRefusesLinks) {
  ASSERT_TRUE(OpenTextWindow());
  platform::DraggingInfo words = DragAt(50, 130, platform::kDragOperationCopy);
  words.text = "dropped words";
  Drag(words);
  EXPECT_TRUE(LastReportIs("area dropped words")) << testing::PrintToString(Input());

  const std::string file = ::testing::TempDir() + "osr-dropped-report.txt";
  std::ofstream(file) << "the report";
  platform::DraggingInfo files = DragAt(500, 100, platform::kDragOperationCopy);
  files.file_paths = {file};
  Drag(files);
  EXPECT_TRUE(LastReportIs("drop osr-dropped-report.txt|"))
      << testing::PrintToString(Input());

  // Links from another program are refused when they may be linked, and bring nothing
  // otherwise: the page hears nothing of them, and the next drop is its next report.
  platform::DraggingInfo link =
      DragAt(500, 100, platform::kDragOperationCopy | platform::kDragOperationLink);
  link.urls = {server_.Url("/input")};
  Drag(link);
  link.source_operation_mask = platform::kDragOperationCopy;
  Drag(link);
  words.location_in_window = At(500, 100);
  Drag(words);
  EXPECT_TRUE(LastReportIs("drop |dropped words")) << testing::PrintToString(Input());
  EXPECT_EQ(Input().size(), 5u) << testing::PrintToString(Input());
  std::remove(file.c_str());
  manager_.CloseAllWindows(true);
  EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
}

TEST_F(OsrTextTest, DraggingASelectionStartsAPlatformDragWithItsText) {
  std::string dragged;
  platform::DraggingSession::SetModalHandlerForTesting(
      [&](const platform::DraggingSession::Offer& offer) {
        dragged = offer.data("text/plain");
        return platform::DraggingSession::Outcome{};
      });
  ASSERT_TRUE(OpenTextWindow());
  root_window_->GetBrowser()->GetMainFrame()->ExecuteJavaScript(
      "getSelection().selectAllChildren(words); report('selected')", "", 0);
  ASSERT_TRUE(LastReportIs("selected"));
  using platform::testing::MouseAction;
  platform::testing::SendMouse(*window_, MouseAction::kPress, At(40, 370));
  // The page has the press, then each move, until one makes it a drag.
  ASSERT_TRUE(LastReportIs("pressed")) << testing::PrintToString(Input());
  for (int step = 1; step <= 20 && dragged.empty(); ++step) {
    platform::testing::SendMouse(*window_, MouseAction::kMove, At(40 + step * 10, 370 + step * 5));
    RunUntil([&] {
      const std::vector<std::string> reports = Input();
      return !dragged.empty() || std::count(reports.begin(), reports.end(), "moved") >= step;
    });
  }
  EXPECT_FALSE(dragged.empty()) << testing::PrintToString(Input());
  EXPECT_EQ(dragged, "drag these");
  manager_.CloseAllWindows(true);
  EXPECT_TRUE(RunUntil([&] { return message_loop_.quit_count == 1; }));
}

}  // namespace
