/*
 * Runs a top-level window: a root panel whose platform view fills the content view of a platform
 * window. Create makes the object, then Init asks the delegate for bounds and style and builds the
 * platform window. Sizes travel two ways: set_bounds pushes them out through ApplyBounds, and the
 * platform's moves and resizes come back through SyncBounds. Invalidated layouts are gathered into
 * one posted task. Closing goes from WindowWillClose, which sets closing_, to a posted Destroy
 * that takes down overlays and children and tells the delegate.
 */
#include "libcef/views/window_impl.h"

#include "include/cef_color_ids.h"
#include "libcef/view/display_impl.h"
#include "libcef/view/key_event_translator.h"
#include "libcef/views/conversions.h"
#include "libcef/views/overlay_controller_impl.h"
#include "platform/main_thread.h"
#include "platform/screen.h"

namespace cef_internal {

namespace {

unsigned StyleMaskOf(CefWindowDelegate& delegate, CefRefPtr<CefWindow> window) {
  // A frameless window has no title bar or buttons, so the other questions are not asked.
  if (delegate.IsFrameless(window))
    return platform::kWindowStyleMaskBorderless;
  unsigned mask = platform::kWindowStyleMaskTitled | platform::kWindowStyleMaskClosable;
  if (delegate.CanMinimize(window))
    mask |= platform::kWindowStyleMaskMiniaturizable;
  if (delegate.CanResize(window) && delegate.CanMaximize(window))
    mask |= platform::kWindowStyleMaskResizable;
  return mask;
}

}  // namespace

CefRefPtr<CefWindow> WindowImpl::Create(CefRefPtr<CefWindowDelegate> delegate) {
  // Held before Init runs, because Init passes `this` to the delegate as a reference; with no
  // other reference, releasing that one would delete the window.
  CefRefPtr<WindowImpl> window = new WindowImpl(delegate);
  window->Init();
  return window;
}

WindowImpl::WindowImpl(CefRefPtr<CefWindowDelegate> delegate)
    : PanelImpl<CefWindow>(delegate, &MakeHosted<platform::View>, false),
      window_delegate_(delegate) {
  // Makes the window the root of its tree and its own window(), which is also how AddChild
  // recognises and refuses it.
  set_host_window(this);
}

WindowImpl::~WindowImpl() {
  // The platform window may be held elsewhere and must not call back into a deleted delegate.
  window_->SetDelegate(nullptr);
}

void WindowImpl::Init() {
  CefWindowDelegate& delegate = *window_delegate_;
  bool is_menu = false;
  bool can_activate_menu = false;
  CefRefPtr<CefWindow> parent = delegate.GetParentWindow(this, &is_menu, &can_activate_menu);
  const CefRect initial_bounds = delegate.GetInitialBounds(this);
  // Kept for the first Show, which applies it.
  initial_show_state_ = delegate.GetInitialShowState(this);

  window_ = platform::Window::Create(ToPlatformScreenRect(initial_bounds),
                                     StyleMaskOf(delegate, this));
  window_->SetDelegate(this);
  window_->SetKeyEventHook([this](const platform::Event& event) { return OnKey(event); });
  platform::View* content = window_->ContentView();
  // The panel's view grows with the content view by itself, so SyncBounds has only to record a new
  // size.
  view()->SetAutoresizingMask(platform::kViewWidthSizable | platform::kViewHeightSizable);
  view()->SetFrame(content->Bounds());
  content->AddSubview(view()->shared_from_this());
  // The cast gives null for a null parent, and the window then stays independent.
  if (auto* parent_window = dynamic_cast<WindowImpl*>(parent.get()))
    window_->SetParentWindow(parent_window->platform_window(), delegate.IsWindowModalDialog(this));
  // Takes over the rectangle the platform really gave. A size other than empty is laid out at
  // once, so OnLayoutChanged can come before OnWindowCreated.
  SyncBounds();

  // Keeps the window alive while it is open, even if the client holds no reference; Destroy lets
  // go of it.
  self_ = this;
  delegate.OnWindowCreated(this);
}

std::optional<cef_color_t> WindowImpl::ThemeColor(int color_id) const {
  const auto found = theme_colors_.find(color_id);
  // An id without an entry gives no value, and callers then leave their colour alone.
  return found == theme_colors_.end() ? std::nullopt : std::optional(found->second);
}

void WindowImpl::ScheduleLayout() {
  // Many invalidations in a row share one task. A closing window needs no more layouts.
  if (layout_scheduled_ || closing_)
    return;
  layout_scheduled_ = true;
  // The captured reference keeps the window alive until the task has run.
  platform::PostToMainThread([self = CefRefPtr<WindowImpl>(this)] {
    // Cleared before the layout, so that an invalidation made during it posts a new task.
    self->layout_scheduled_ = false;
    if (self->needs_layout())
      self->DoLayout();
    // Overlays are not among the panel's children, so the window's own layout does not reach them.
    for (const CefRefPtr<OverlayControllerImpl>& overlay : self->overlays_)
      overlay->LayOutIfNeeded();
  });
}

void WindowImpl::MakeFirstResponder(platform::View* view) {
  window_->MakeFirstResponder(view);
}

void WindowImpl::ForgetOverlay(OverlayControllerImpl* overlay) {
  std::erase(overlays_, overlay);
}

void WindowImpl::Show() {
  if (closing_)
    return;
  if (!shown_) {
    // Set before the call, so a Show made by a delegate meanwhile only brings the window to the
    // front and does not apply the initial state twice.
    shown_ = true;
    ShowInInitialState();
    return;
  }
  window_->MakeKeyAndOrderFront();
}

void WindowImpl::ShowInInitialState() {
  // No size was given, so the preferred one is used, at least 1 each way: 300x0 becomes 300x1.
  if (bounds().IsEmpty()) {
    const CefSize preferred = PreferredSize();
    CenterWindow(CefSize(std::max(preferred.width, 1), std::max(preferred.height, 1)));
  }
  // Done now instead of waiting for the posted task, so the window does not appear with an old
  // layout.
  if (needs_layout())
    DoLayout();
  window_->MakeKeyAndOrderFront();
  switch (initial_show_state_) {
    case CEF_SHOW_STATE_MAXIMIZED:
      Maximize();
      break;
    case CEF_SHOW_STATE_MINIMIZED:
      Minimize();
      break;
    case CEF_SHOW_STATE_FULLSCREEN:
      SetFullscreen(true);
      break;
    default:
      break;
  }
}

void WindowImpl::ShowAsBrowserModalDialog(CefRefPtr<CefBrowserView> browser_view) {
  ViewNode* node = ViewNode::Of(browser_view.get());
  // With no browser view, or one outside a window, the dialog is shown as an ordinary window.
  if (WindowImpl* parent = node ? node->window() : nullptr)
    window_->SetParentWindow(parent->platform_window(), true);
  Show();
}

void WindowImpl::Hide() {
  window_->OrderOut();
}

void WindowImpl::CenterWindow(const CefSize& size) {
  SetSize(size);
  window_->Center();
  // Centering moved the platform window only; this brings bounds() to the new position.
  SyncBounds();
}

void WindowImpl::Close() {
  // Nothing to do once WindowWillClose has run.
  if (!closing_)
    window_->PerformClose();
}

void WindowImpl::Minimize() {
  window_->PerformMiniaturize();
}

void WindowImpl::Maximize() {
  // PerformZoom is a toggle, as Restore uses it to go back, so a maximized window must be left
  // alone.
  if (!window_->IsZoomed())
    window_->PerformZoom();
}

void WindowImpl::Restore() {
  // Each state is tested on its own, because they can be combined, and the toggles would otherwise
  // switch on what should be off.
  if (window_->IsFullScreen())
    window_->ToggleFullScreen();
  if (window_->IsMiniaturized())
    window_->Deminiaturize();
  if (window_->IsZoomed())
    window_->PerformZoom();
}

void WindowImpl::SetFullscreen(bool fullscreen) {
  // Toggled only when the wanted state differs from the present one.
  if (fullscreen != window_->IsFullScreen())
    window_->ToggleFullScreen();
}

bool WindowImpl::IsMinimized() {
  return window_->IsMiniaturized();
}

bool WindowImpl::IsMaximized() {
  return window_->IsZoomed();
}

bool WindowImpl::IsFullscreen() {
  return window_->IsFullScreen();
}

void WindowImpl::SetAlwaysOnTop(bool on_top) {
  window_->SetLevel(on_top ? platform::kFloatingWindowLevel : platform::kNormalWindowLevel);
}

void WindowImpl::SetTitle(const CefString& title) {
  window_->SetTitle(title.ToString());
}

void WindowImpl::SetWindowIcon(CefRefPtr<CefImage> image) {
  window_->SetIcon(ToPlatformImages(image));
}

CefRefPtr<CefOverlayController> WindowImpl::AddOverlayView(CefRefPtr<CefView> view,
                                                           cef_docking_mode_t docking_mode,
                                                           bool can_activate) {
  ViewNode* node = ViewNode::Of(view.get());
  // Only a free view can float: one in a panel or already in a window is refused. A window is
  // refused too, being its own window().
  if (closing_ || !node || node->parent() || node->window())
    return nullptr;
  CefRefPtr<OverlayControllerImpl> overlay =
      new OverlayControllerImpl(this, view, docking_mode, window_->ContentView());
  // Listed before the delegates hear of it, so a ThemeChanged call made from their callbacks
  // reaches the new overlay.
  overlays_.push_back(overlay);
  node->NotifyWindowChanged(true);
  return overlay;
}

CefRefPtr<CefDisplay> WindowImpl::GetDisplay() {
  const std::optional<platform::Screen> screen = window_->GetScreen();
  const std::optional<platform::Screen> main = platform::Screen::Main();
  // Null when the window is on no screen or there is no main screen.
  return screen && main ? MakeDisplay(*screen, main->Frame()) : nullptr;
}

void WindowImpl::SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  std::vector<platform::DraggableRegion> platform_regions;
  // The conversion takes the content's current height, as it does for child views.
  for (const CefDraggableRegion& region : regions)
    platform_regions.push_back(
        {ToPlatformChildRect(region.bounds, bounds().height), region.draggable});
  window_->SetDraggableRegions(std::move(platform_regions));
}

void WindowImpl::SetAccelerator(int command_id, int key_code, bool shift_pressed,
                                bool ctrl_pressed, bool alt_pressed, bool high_priority) {
  accelerators_.Set(command_id, key_code, shift_pressed, ctrl_pressed, alt_pressed);
}

void WindowImpl::SetThemeColor(int color_id, cef_color_t color) {
  // Only recorded here; views pick it up when ThemeChanged runs or when they join the window.
  theme_colors_[color_id] = color;
}

void WindowImpl::ThemeChanged() {
  NotifyThemeChanged();
  // Loops over a copy, since a delegate's callback may destroy an overlay and ForgetOverlay then
  // shortens the list.
  for (const CefRefPtr<OverlayControllerImpl>& overlay : std::vector(overlays_))
    overlay->NotifyThemeChanged();
}

bool WindowImpl::visible() const {
  // Asks the platform window, because the panel's view inside it is not what Show and Hide change.
  return window_->IsVisible();
}

void WindowImpl::set_visible(bool visible) {
  if (visible)
    Show();
  else
    Hide();
}

void WindowImpl::ApplyBounds() {
  // bounds() is the content area on the screen; the frame adds the window's borders and title bar
  // to it.
  window_->SetFrame(window_->FrameRectForContentRect(ToPlatformScreenRect(bounds())), true);
  // Needed here because bounds() already holds the new size, so SyncBounds would find no
  // difference and leave the overlays where they were.
  RedockOverlays();
}

void WindowImpl::RedockOverlays() {
  for (const CefRefPtr<OverlayControllerImpl>& overlay : std::vector(overlays_))
    overlay->Redock();
}

void WindowImpl::LayoutChildren() {
  PanelNode::LayoutChildren();
  // Asked again at each layout, so a changed answer from the delegate takes effect with the next
  // one.
  const CefSize minimum = MinimumSize();
  window_->SetContentMinSize({double(minimum.width), double(minimum.height)});
}

void WindowImpl::ApplyTheme() {
  if (std::optional<cef_color_t> background = ThemeColor(CEF_ColorPrimaryBackground))
    window_->SetBackgroundColor(platform::Color::FromArgb(*background));
}

// Runs once, as closing_ lets WindowWillClose post it only once. Overlays and children go first,
// while the window still exists for their delegates; then the window's delegate is told. The key
// hook holds a plain `this` and is cleared before the self reference is dropped.
void WindowImpl::Destroy() {
  const CefRefPtr<WindowImpl> keep(this);
  for (const CefRefPtr<OverlayControllerImpl>& overlay : std::vector(overlays_))
    overlay->Destroy();
  RemoveAllChildren();
  window_delegate_->OnWindowDestroyed(this);
  window_->SetKeyEventHook(nullptr);
  self_ = nullptr;
}

bool WindowImpl::OnKey(const platform::Event& event) {
  // The delegate may close the window or drop its references while it handles the key.
  const CefRefPtr<WindowImpl> keep(this);
  const CefKeyEvent key = KeyEventTranslator::FromPlatformEvent(event);
  // Accelerators come first; a command the delegate declines goes on to OnKeyEvent as a normal
  // key.
  if (std::optional<int> command = accelerators_.Match(key)) {
    if (window_delegate_->OnAccelerator(this, *command))
      return true;
  }
  return window_delegate_->OnKeyEvent(this, key);
}

void WindowImpl::SyncBounds() {
  const CefRect content = FromPlatformScreenRect(window_->ContentRect());
  // Compared before NoteBounds overwrites the old size.
  const bool resized = content.width != bounds().width || content.height != bounds().height;
  // The content view already has the new size; only the framework's bounds follow.
  NoteBounds(content);
  // A move alone needs no layout: an 800x600 window dragged from (0, 0) to (50, 0) only has its
  // bounds recorded.
  if (resized) {
    DoLayout();
    RedockOverlays();
  }
}

bool WindowImpl::WindowShouldClose(platform::Window* window) {
  // A window already closing is not put to the delegate again.
  return !closing_ && window_delegate_->CanClose(this);
}

void WindowImpl::WindowWillClose(platform::Window* window) {
  if (closing_)
    return;
  // Set before the delegate is called, so that Close, Show or AddOverlayView made from
  // OnWindowClosing has no effect.
  closing_ = true;
  window_delegate_->OnWindowClosing(this);
  // Posted so that the platform can finish its own closing before the tree is taken down; the
  // reference keeps the window until then.
  platform::PostToMainThread([self = CefRefPtr<WindowImpl>(this)] { self->Destroy(); });
}

void WindowImpl::WindowDidResize(platform::Window* window) {
  // Synced first, so the delegate is given the new bounds.
  SyncBounds();
  window_delegate_->OnWindowBoundsChanged(this, bounds());
}

void WindowImpl::WindowDidMove(platform::Window* window) {
  SyncBounds();
  window_delegate_->OnWindowBoundsChanged(this, bounds());
}

void WindowImpl::WindowDidBecomeKey(platform::Window* window) {
  window_delegate_->OnWindowActivationChanged(this, true);
}

void WindowImpl::WindowDidResignKey(platform::Window* window) {
  window_delegate_->OnWindowActivationChanged(this, false);
}

void WindowImpl::WindowWillEnterFullScreen(platform::Window* window) {
  // The flag tells whether the transition is complete: false as it begins, true once it is over,
  // both for entering and for leaving.
  window_delegate_->OnWindowFullscreenTransition(this, false);
}

void WindowImpl::WindowDidEnterFullScreen(platform::Window* window) {
  window_delegate_->OnWindowFullscreenTransition(this, true);
}

void WindowImpl::WindowWillExitFullScreen(platform::Window* window) {
  window_delegate_->OnWindowFullscreenTransition(this, false);
}

void WindowImpl::WindowDidExitFullScreen(platform::Window* window) {
  window_delegate_->OnWindowFullscreenTransition(this, true);
}

void WindowImpl::WindowDidChangeFirstResponder(platform::Window* window,
                                               platform::View* previous,
                                               platform::View* current) {
  ViewNode* blurred = ViewNode::OfPlatformView(previous);
  ViewNode* focused = ViewNode::OfPlatformView(current);
  // Focus moving between platform views inside one framework view is no change for its delegate;
  // two nulls end here as well.
  if (blurred == focused)
    return;
  // The view losing focus hears of it before the one gaining it.
  if (blurred && blurred->delegate())
    blurred->delegate()->OnBlur(blurred->cef_view());
  if (focused && focused->delegate())
    focused->delegate()->OnFocus(focused->cef_view());
}

}  // namespace cef_internal
