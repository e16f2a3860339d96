/*
 * Carries out Window's operations on the Qt widget that native_ owns: showing, closing, sizing and
 * focus become widget calls, and screen rects are converted on the way in and out. The widget's
 * geometry stands for the content area, so frame rects are worked out from it and the frame
 * margins. A window is listed in WindowList from Create until its destructor, and between
 * OrderFront and OrderOut the list also holds a reference to it. Methods that call
 * shared_from_this need a window owned by a shared_ptr, as Create returns it.
 */
#include "platform/window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/application.h"
#include "platform/menu.h"
#include "platform/qt/conversions.h"
#include "platform/qt/native_view.h"
#include "platform/qt/native_window.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/window_list.h"
#include "platform/view.h"
#include "platform/window_delegate.h"

namespace platform {

namespace {

// Walks up from `view`, so a view contains itself, and a null `view` or `ancestor` gives false.
bool Contains(const View* ancestor, const View* view) {
  for (; view; view = view->Superview()) {
    if (view == ancestor)
      return true;
  }
  return false;
}

}  // namespace

int ShieldingWindowLevel() {
  return 2147483630;
}

std::shared_ptr<Window> Window::Create(const Rect& content_rect, unsigned style_mask,
                                       int backing, bool defer) {
  qt::RequireMainThread("Window::Create");
  std::shared_ptr<Window> window(new Window(style_mask));
  window->native_->SetContentGeometry(qt::ToQtScreenRect(content_rect));
  // The content view starts at the origin because its frame is relative to the window, not to the
  // screen.
  window->SetContentView(std::make_shared<View>(Rect{0, 0, content_rect.width, content_rect.height}));
  qt::WindowList::Get().Add(window.get());
  return window;
}

Window::Window(unsigned style_mask) : style_mask_(style_mask) {
  native_ = std::make_unique<qt::NativeWindow>(this);
  native_->ApplyFlags();
}

// The content view may have other owners, so it is cut loose first: Qt deletes child widgets
// together with their parent.
Window::~Window() {
  qt::WindowList::Get().Remove(this);
  if (content_view_) {
    content_view_->SetWindowForContent(nullptr);
    content_view_->native().SetParent(nullptr, false);
  }
}

// Screen y points up, so the origin drops by the bottom margin while the top margin adds only to
// the height. With margins of 2 at the left, right and bottom and 30 at the top, {100, 100, 400,
// 300} becomes {98, 98, 404, 332}.
Rect Window::FrameRectForContentRect(const Rect& content_rect) const {
  const QMargins margins = native_->FrameMargins();
  return {content_rect.x - margins.left(), content_rect.y - margins.bottom(),
          content_rect.width + margins.left() + margins.right(),
          content_rect.height + margins.top() + margins.bottom()};
}

Rect Window::ContentRectForFrameRect(const Rect& frame_rect) const {
  const QMargins margins = native_->FrameMargins();
  return {frame_rect.x + margins.left(), frame_rect.y + margins.bottom(),
          frame_rect.width - margins.left() - margins.right(),
          frame_rect.height - margins.top() - margins.bottom()};
}

void Window::SetStyleMask(unsigned style_mask) {
  // Stored before ApplyFlags, which takes no argument and so has to find the mask in the window.
  style_mask_ = style_mask;
  native_->ApplyFlags();
}

void Window::SetLevel(int level) {
  level_ = level;
  native_->ApplyFlags();
}

std::string Window::Title() const {
  return qt::ToStdString(native_->widget()->windowTitle());
}

void Window::SetTitle(const std::string& title) {
  native_->widget()->setWindowTitle(qt::ToQString(title));
}

// Each representation becomes one pixmap of the icon, from which Qt picks by size; copy() gives
// the pixmap pixels of its own. An empty vector clears the window's own icon.
void Window::SetIcon(const std::vector<Image>& representations) {
  QIcon icon;
  for (const Image& image : representations)
    icon.addPixmap(QPixmap::fromImage(qt::WrapImage(image).copy()));
  native_->widget()->setWindowIcon(icon);
}

void Window::SetBackgroundColor(const Color& color) {
  background_color_ = color;
  // update() only schedules a repaint, so several changes in a row can share one.
  native_->widget()->update();
}

// Null is ignored, so a content view can be replaced but not removed through here.
void Window::SetContentView(std::shared_ptr<View> view) {
  if (!view || view == content_view_)
    return;
  view->RemoveFromSuperview();
  if (content_view_) {
    // first_responder_ is a plain pointer into the old tree, so it is cleared before that tree is
    // let go.
    ForgetFirstResponder(content_view_.get());
    content_view_->SetWindowForContent(nullptr);
    content_view_->native().SetParent(nullptr, false);
  }
  content_view_ = std::move(view);
  content_view_->SetWindowForContent(this);
  content_view_->native().SetParent(native_->widget(), !content_view_->IsHidden());
  // The new view takes the widget's present size, whatever frame it had before.
  const QSize size = native_->widget()->size();
  content_view_->SetFrame({0, 0, double(size.width()), double(size.height())});
}

Rect Window::Frame() const {
  return FrameRectForContentRect(ContentRect());
}

// The widget is placed by its content area, so the margins come off first.
void Window::SetFrame(const Rect& frame, bool display) {
  native_->SetContentGeometry(qt::ToQtScreenRect(ContentRectForFrameRect(frame)));
}

void Window::SetFrameOrigin(const Point& origin) {
  const Rect frame = Frame();
  SetFrame({origin.x, origin.y, frame.width, frame.height}, true);
}

Rect Window::ContentRect() const {
  return qt::FromQtScreenRect(native_->widget()->geometry());
}

// Matches Qt's screen to a Screen by name. The result is empty when the window's centre lies on no
// display, even if a corner is still visible.
std::optional<Screen> Window::GetScreen() const {
  const QScreen* on = QGuiApplication::screenAt(native_->widget()->geometry().center());
  for (const Screen& screen : Screen::Screens()) {
    if (on && screen.Name() == on->name().toStdString())
      return screen;
  }
  return std::nullopt;
}

double Window::BackingScaleFactor() const {
  return native_->widget()->devicePixelRatioF();
}

// Only the origin moves: with the content area at (100, 50), a rect at (10, 20) lands at (110,
// 70).
Rect Window::ConvertRectToScreen(const Rect& rect) const {
  const Rect content = ContentRect();
  return {content.x + rect.x, content.y + rect.y, rect.width, rect.height};
}

Rect Window::ConvertRectFromScreen(const Rect& rect) const {
  const Rect content = ContentRect();
  return {rect.x - content.x, rect.y - content.y, rect.width, rect.height};
}

void Window::Center() {
  std::optional<Screen> screen = GetScreen();
  if (!screen)
    screen = Screen::Main();
  if (!screen)
    return;
  // Centres the whole frame, title bar included, in the usable area: an 800 by 600 frame in {0, 0,
  // 1920, 1040} gets the origin (560, 220).
  const Rect area = screen->VisibleFrame();
  const Rect frame = Frame();
  SetFrameOrigin({area.x + (area.width - frame.width) / 2,
                  area.y + (area.height - frame.height) / 2});
}

Size Window::ContentMinSize() const {
  const QSize size = native_->widget()->minimumSize();
  return {double(size.width()), double(size.height())};
}

void Window::SetContentMinSize(const Size& size) {
  native_->widget()->setMinimumSize(static_cast<int>(std::lround(size.width)),
                                    static_cast<int>(std::lround(size.height)));
}

bool Window::IsVisible() const {
  return native_->widget()->isVisible();
}

bool Window::IsMiniaturized() const {
  return native_->widget()->isMinimized();
}

bool Window::IsZoomed() const {
  return native_->widget()->isMaximized();
}

bool Window::IsKeyWindow() const {
  return native_->widget()->isActiveWindow();
}

void Window::MakeKeyAndOrderFront() {
  OrderFront();
  native_->widget()->activateWindow();
}

// The list takes its reference before the widget shows, so a caller may drop its own pointer while
// the window is on screen.
void Window::OrderFront() {
  qt::WindowList::Get().KeepOnScreen(shared_from_this());
  native_->widget()->show();
  native_->widget()->raise();
}

void Window::OrderOut() {
  // LeaveScreen may drop the last other reference; this one puts off destruction until the method
  // returns.
  const std::shared_ptr<Window> keep = shared_from_this();
  native_->widget()->hide();
  qt::WindowList::Get().LeaveScreen(this);
}

// Asks the delegate first, and a refusal leaves the window as it was. Without a delegate it closes
// at once.
void Window::PerformClose() {
  const std::shared_ptr<Window> keep = shared_from_this();
  if (delegate_ && !delegate_->WindowShouldClose(this))
    return;
  Close();
}

// Closes without asking. The delegate hears of it while the window is still in its old state; then
// the window is hidden, and it is destroyed only once no reference remains.
void Window::Close() {
  const std::shared_ptr<Window> keep = shared_from_this();
  if (delegate_)
    delegate_->WindowWillClose(this);
  OrderOut();
}

void Window::PerformZoom() {
  QWidget* widget = native_->widget();
  if (widget->isMaximized())
    widget->showNormal();
  else
    widget->showMaximized();
}

void Window::PerformMiniaturize() {
  native_->widget()->showMinimized();
}

void Window::Deminiaturize() {
  QWidget* widget = native_->widget();
  // Clears just the minimized bit, so a window that was maximized before comes back maximized.
  widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
  widget->show();
}

void Window::ToggleFullScreen() {
  const std::shared_ptr<Window> keep = shared_from_this();
  native_->ToggleFullScreen();
}

bool Window::IsFullScreen() const {
  return native_->InToggledFullScreen();
}

void Window::SetParentWindow(Window* parent, bool modal) {
  parent_window_ = parent;
  native_->SetParentWindow(parent ? parent->native().widget() : nullptr, modal);
}

void Window::SetDraggableRegions(std::vector<DraggableRegion> regions) {
  draggable_regions_ = std::move(regions);
}

// The current responder must resign before the new view is asked, and its refusal changes nothing.
// A null `view` leaves the window without a first responder and gives the focus to the top-level
// widget.
bool Window::MakeFirstResponder(View* view) {
  if (view == first_responder_)
    return true;
  if (first_responder_ && !first_responder_->ResignFirstResponder())
    return false;
  // The tests run in order, so BecomeFirstResponder is called only on a view inside the content
  // tree that accepts the role. On failure the old responder has already resigned, so the window
  // ends up with none.
  if (view && (!Contains(content_view_.get(), view) || !view->AcceptsFirstResponder() ||
               !view->BecomeFirstResponder())) {
    NoteFirstResponder(nullptr);
    native_->widget()->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Recorded before Qt's focus moves, so code that runs on the focus change already finds the new
  // responder.
  NoteFirstResponder(view);
  QWidget* focus = view ? view->native().widget() : native_->widget();
  focus->setFocus(Qt::OtherFocusReason);
  return true;
}

// Records the change without asking either view. The field is set before the delegate is told, so
// a delegate that reads it sees the new value, and a repeat of the same view is not reported.
void Window::NoteFirstResponder(View* view) {
  if (view == first_responder_)
    return;
  View* previous = first_responder_;
  first_responder_ = view;
  if (delegate_)
    delegate_->WindowDidChangeFirstResponder(this, previous, view);
}

// Offers the key to the main menu as a shortcut; without an application or a menu nothing happens.
void Window::KeyDown(const Event& event) {
  if (Application* application = Application::Shared(); application && application->MainMenu())
    application->MainMenu()->PerformKeyEquivalent(event);
}

// For a subtree that is leaving the window: the pointer is dropped without a resign call or word
// to the delegate.
void Window::ForgetFirstResponder(View* view) {
  if (first_responder_ && Contains(view, first_responder_))
    first_responder_ = nullptr;
}

}  // namespace platform
