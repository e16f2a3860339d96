/*
 * Builds a native window with an optional toolbar and a browser inside it, and keeps the two
 * lifetimes in step until both have ended. Init settles the start bounds and show state, creates
 * the browser window object, then the platform window, and finally the browser in its content
 * view. Toolbar clicks go to the window's delegate through weak pointers, while address, title and
 * loading changes come back through the OnSet methods. On the way down, window and browser may end
 * in either order; window_destroyed_ and browser_destroyed_ record which has gone, and the later
 * one triggers NotifyDestroyed.
 */
#include "browser/root_window_mac_impl.h"

#include <optional>

#include "browser/browser_window_osr_mac.h"
#include "browser/browser_window_std_mac.h"
#include "browser/main_context.h"
#include "browser/prefs.h"
#include "browser/root_window_mac.h"
#include "browser/root_window_mac_bounds.h"
#include "browser/root_window_mac_delegate.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/capture_device.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/screen.h"
#include "platform/semaphore.h"
#include "platform/text_field.h"
#include "platform/view.h"
#include "platform/window.h"

namespace client {

namespace {

constexpr unsigned kStyleMask =
    platform::kWindowStyleMaskTitled | platform::kWindowStyleMaskClosable |
    platform::kWindowStyleMaskMiniaturizable | platform::kWindowStyleMaskResizable;
// Hide Dock, hide menu bar, disable the Apple menu and process switching.
constexpr unsigned kKioskPresentationOptions =
    platform::kPresentationHideDock | platform::kPresentationHideMenuBar |
    platform::kPresentationDisableAppleMenu | platform::kPresentationDisableProcessSwitching;
constexpr double kToolbarHeight = 32;
constexpr double kButtonWidth = 72;
constexpr double kButtonHeight = 22;
constexpr double kToolbarMargin = 8;
// Centers a button in the toolbar: 5 below, 22 for the button and 5 above make up the height of
// 32.
constexpr double kButtonBottom = 5;

// Logs whether the program may use `media_type`, asking first when nobody decided yet. The
// answer arrives on another thread, so waiting for it never needs the main thread.
void LogCaptureStatus(const char* media_type, const std::string& label) {
  const platform::AuthorizationStatus status =
      platform::CaptureDevice::AuthorizationStatusForMediaType(media_type);
  if (status != platform::AuthorizationStatus::kNotDetermined) {
    const bool authorized = status == platform::AuthorizationStatus::kAuthorized;
    platform::Log::Write(label + " Capture Status: " + (authorized ? "1" : "0"));
    return;
  }
  // Shared with the callback, so the semaphore stays alive for whichever side finishes last.
  auto answered = std::make_shared<platform::Semaphore>(0);
  platform::CaptureDevice::RequestAccessForMediaType(
      media_type, [answered, label](bool granted) {
        platform::Log::Write(label + " Capture Status: " + (granted ? "1" : "0"));
        // Signalled after the line is written, so the audio status is logged before the video
        // status is looked at.
        answered->Signal();
      });
  answered->Wait(platform::Semaphore::kForever);
}

// The alpha byte is ignored and the result is opaque: 0x00336699 gives 0.2, 0.4, 0.6 and alpha 1.
platform::Color ColorFromARGB(cef_color_t color) {
  return {float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
          float(color & 0xFF) / 255.0f, 1.0f};
}

// A button at `rect` in `parent`; `rect` moves one button further right.
std::shared_ptr<platform::Button> MakeButton(platform::Rect& rect,
                                             const std::string& title,
                                             platform::View& parent) {
  auto button = std::make_shared<platform::Button>(rect);
  button->SetTitle(title);
  button->SetBezelStyle(platform::kBezelStyleSmallSquare);
  // The right and bottom margins stretch, which holds the button at the top left while the window
  // is resized.
  button->SetAutoresizingMask(platform::kViewMaxXMargin | platform::kViewMinYMargin);
  parent.AddSubview(button);
  rect.x += kButtonWidth;
  return button;
}

}  // namespace

RootWindowMacImpl::RootWindowMacImpl(RootWindowMac& root_window) : root_window_(root_window) {}

// Spells out the reverse of the declaration order: the controls go first, then the delegate, which
// detaches itself from the window, then the window, and the browser window last.
RootWindowMacImpl::~RootWindowMacImpl() {
  url_textfield_.reset();
  stop_button_.reset();
  reload_button_.reset();
  forward_button_.reset();
  back_button_.reset();
  window_delegate_.reset();
  window_.reset();
  browser_window_.reset();
}

void RootWindowMacImpl::Init(RootWindow::Delegate* delegate,
                             std::unique_ptr<RootWindowConfig> config,
                             const CefBrowserSettings& settings) {
  with_controls_ = config->with_controls;
  with_osr_ = config->with_osr;
  with_extension_ = config->window_type == WindowType::kExtension;

  // A configured size counts only when both sides are at least 1; otherwise position, size and
  // show state come from the saved preferences. If those hold no bounds either, initial_bounds_
  // stays empty.
  if (config->bounds.width >= 1 && config->bounds.height >= 1) {
    initial_bounds_ = config->bounds;
    initial_show_state_ = config->show_state;
  } else {
    std::optional<CefRect> bounds;
    if (prefs::LoadWindowRestorePreferences(initial_show_state_, bounds) && bounds)
      initial_bounds_ = *bounds;
  }

  // Must come first, because CreateRootWindow asks this object to create the browser.
  CreateBrowserWindow(config->url);
  CreateRootWindow(settings, config->initially_hidden);
}

void RootWindowMacImpl::CreateBrowserWindow(const std::string& startup_url) {
  // Off-screen rendering needs renderer settings from the main context; the standard browser
  // window does without.
  if (with_osr_) {
    OsrRendererSettings settings = {};
    MainContext::Get()->PopulateOsrSettings(&settings);
    browser_window_ = std::make_unique<BrowserWindowOsrMac>(&root_window_, with_controls_,
                                                            startup_url, settings);
  } else {
    browser_window_ = std::make_unique<BrowserWindowStdMac>(&root_window_, with_controls_,
                                                            startup_url);
  }
}

void RootWindowMacImpl::CreateRootWindow(const CefBrowserSettings& settings,
                                         bool initially_hidden) {
  // Each call can block until the user has answered, so the window appears after both permissions
  // are settled.
  LogCaptureStatus(platform::kMediaTypeAudio, "Audio");
  LogCaptureStatus(platform::kMediaTypeVideo, "Video");
  platform::Log::Write("");

  const std::optional<platform::Screen> main_screen = platform::Screen::Main();
  const platform::Rect visible_frame =
      main_screen ? main_screen->VisibleFrame() : platform::Rect();
  // Just the position comes from the initial bounds; the size is the visible area of the main
  // screen, without menu bar and Dock.
  const CefRect bounds(initial_bounds_.x, initial_bounds_.y, int(visible_frame.width),
                       int(visible_frame.height));
  // No window exists yet to convert with, so frame and content come out equal here.
  const NSWindowBounds ns_bounds = GetNSBoundsInDisplay(bounds, false, nullptr);

  window_ = platform::Window::Create(ns_bounds.content, kStyleMask,
                                     platform::kBackingStoreBuffered, false);
  window_->SetCollectionBehavior(platform::kWindowCollectionBehaviorFullScreenPrimary);
  window_->SetTitle("Vek Tessary");
  window_->SetAppearanceName(platform::kAppearanceNameAqua);
  window_delegate_ = std::make_shared<RootWindowDelegate>(window_, &root_window_);
  // Gives the delegate bounds to save even if the window is closed before it was ever moved or
  // resized. Empty bounds are left out so that they are not saved as real ones.
  if (initial_bounds_.width > 0 && initial_bounds_.height > 0)
    window_delegate_->set_last_visible_bounds(initial_bounds_);
  // The shielding level lies above that of ordinary windows.
  window_->SetLevel(platform::ShieldingWindowLevel());
  window_->SetBackgroundColor(ColorFromARGB(MainContext::Get()->GetBackgroundColor()));

  platform::View* content_view = window_->ContentView();
  platform::Rect content_bounds = content_view->Bounds();
  if (!with_osr_)
    content_view->SetWantsLayer(true);
  if (with_controls_) {
    // The toolbar takes its strip off the top: a content height of 900 leaves 868 for the browser,
    // and the toolbar starts at y 868.
    content_bounds.height -= kToolbarHeight;
    CreateToolbar(*content_view, content_bounds.height);
  }
  // The window was created from a content rectangle, so its frame is now put at the computed
  // origin.
  window_->SetFrameOrigin(ns_bounds.frame.Origin());

  browser_window_->CreateBrowser(
      content_view, CefRect(0, 0, int(content_bounds.width), int(content_bounds.height)),
      settings, nullptr, root_window_.delegate()->GetRequestContext());

  // A window that starts hidden is fully built, browser included, but is neither shown nor put
  // into kiosk presentation here.
  if (initially_hidden)
    return;
  Show(initial_show_state_ == CEF_SHOW_STATE_MAXIMIZED   ? RootWindow::ShowMaximized
       : initial_show_state_ == CEF_SHOW_STATE_MINIMIZED ? RootWindow::ShowMinimized
                                                         : RootWindow::ShowNormal);
  EnterKioskPresentation();
}

// Needs window_delegate_ to be set, since the actions bind to it. The buttons start at x 8, 80,
// 152 and 224, each MakeButton call moving `rect` on by 72.
void RootWindowMacImpl::CreateToolbar(platform::View& content_view, double browser_height) {
  platform::Rect rect{content_view.Bounds().x + kToolbarMargin, browser_height + kButtonBottom,
                      kButtonWidth, kButtonHeight};
  back_button_ = MakeButton(rect, "Back", content_view);
  forward_button_ = MakeButton(rect, "Forward", content_view);
  reload_button_ = MakeButton(rect, "Reload", content_view);
  stop_button_ = MakeButton(rect, "Stop", content_view);

  // Weak, so that the controls do not keep the delegate alive; a click that comes after its end
  // does nothing.
  const std::weak_ptr<RootWindowDelegate> delegate = window_delegate_;
  const auto bind = [delegate](void (RootWindowDelegate::*action)()) {
    return [delegate, action] {
      if (const std::shared_ptr<RootWindowDelegate> target = delegate.lock())
        (target.get()->*action)();
    };
  };
  back_button_->SetAction(bind(&RootWindowDelegate::GoBack));
  forward_button_->SetAction(bind(&RootWindowDelegate::GoForward));
  reload_button_->SetAction(bind(&RootWindowDelegate::Reload));
  stop_button_->SetAction(bind(&RootWindowDelegate::StopLoading));
  // Nothing can be clicked until the first OnSetLoadingState call says what is possible.
  for (platform::Button* button :
       {back_button_.get(), forward_button_.get(), reload_button_.get(), stop_button_.get()})
    button->SetEnabled(false);

  // The field takes the rest of the row: the buttons end at 296, the gap makes it 304, and a width
  // of 1440 leaves 1440 - 304 - 8 = 1128.
  rect.x += kToolbarMargin;
  rect.width = content_view.Bounds().width - rect.x - kToolbarMargin;
  url_textfield_ = std::make_shared<platform::TextField>(rect);
  content_view.AddSubview(url_textfield_);
  url_textfield_->SetAutoresizingMask(platform::kViewWidthSizable | platform::kViewMinYMargin);
  // The action is stored in the field itself, so a shared pointer here would make the field own
  // itself and never be freed.
  const std::weak_ptr<platform::TextField> field = url_textfield_;
  url_textfield_->SetAction([delegate, field] {
    const std::shared_ptr<RootWindowDelegate> target = delegate.lock();
    const std::shared_ptr<platform::TextField> sender = field.lock();
    if (target && sender)
      target->TakeURLStringValueFrom(*sender);
  });
  url_textfield_->SetEnabled(false);
}

void RootWindowMacImpl::EnterKioskPresentation() {
  platform::Application* application = platform::Application::Shared();
  const std::optional<platform::Screen> main_screen = platform::Screen::Main();
  if (!application || !main_screen)
    return;
  try {
    platform::FullScreenModeOptions options;
    // Options already in force are kept and the kiosk ones added. The platform throws on
    // combinations it does not accept, which is why this runs inside a try block; the window then
    // stays as it is.
    options.application_presentation_options =
        application->PresentationOptions() | kKioskPresentationOptions;
    window_->ContentView()->EnterFullScreenMode(*main_screen, options);
    application->ActivateIgnoringOtherApps(true);
  } catch (const platform::Exception&) {
    platform::Log::Write("Error.  Make sure you have a valid combination of kiosk options.");
  }
}

void RootWindowMacImpl::Show(RootWindow::ShowMode mode) {
  if (!window_)
    return;
  const bool visible = window_->IsVisible();
  const bool miniaturized = window_->IsMiniaturized();
  const bool zoomed = window_->IsZoomed();
  // Nothing to do when the window is already in the state asked for.
  if ((mode == RootWindow::ShowMinimized && miniaturized) ||
      (mode == RootWindow::ShowMaximized && zoomed) ||
      (mode == RootWindow::ShowNormal && visible))
    return;
  // The old state is undone before the new one is applied. PerformZoom toggles, so on a zoomed
  // window it restores the former size; going from zoomed to minimized therefore zooms back first
  // and then miniaturizes.
  if (miniaturized)
    window_->Deminiaturize();
  else if (zoomed)
    window_->PerformZoom();
  // Asked again because Deminiaturize may already have brought the window back.
  if (!window_->IsVisible())
    window_->MakeKeyAndOrderFront();
  if (mode == RootWindow::ShowMinimized)
    window_->PerformMiniaturize();
  else if (mode == RootWindow::ShowMaximized)
    window_->PerformZoom();
}

void RootWindowMacImpl::Hide() {
  if (!window_)
    return;
  // Miniaturizing is undone first so that the window does not stay behind in the Dock.
  if (window_->IsMiniaturized())
    window_->Deminiaturize();
  window_->OrderOut();
}

void RootWindowMacImpl::SetBounds(int x, int y, size_t width, size_t height) {
  if (!window_)
    return;
  // The bounds describe the content area, toolbar included; the window's decorations are added
  // around it before the frame is fitted to the work area.
  const NSWindowBounds ns_bounds =
      GetNSBoundsInDisplay(CefRect(x, y, int(width), int(height)), true, window_.get());
  window_->SetFrame(ns_bounds.frame, true);
}

void RootWindowMacImpl::Close(bool force) {
  if (!window_)
    return;
  // The close may end in the manager dropping the last reference.
  const scoped_refptr<RootWindowMacImpl> keep(this);
  // Set before PerformClose, because the delegate's WindowShouldClose reads it during that call.
  window_delegate_->set_force_close(force);
  window_->PerformClose();
  // Set even if the window is still waiting for its page, so from here on the flag means that a
  // close was begun; window_ tells whether the window is really gone.
  window_destroyed_ = true;
}

void RootWindowMacImpl::SetDeviceScaleFactor(float device_scale_factor) {
  if (browser_window_ && with_osr_)
    browser_window_->SetDeviceScaleFactor(device_scale_factor);
}

// Returns 0 for a browser that is not rendered off-screen, as well as when there is none.
float RootWindowMacImpl::GetDeviceScaleFactor() const {
  return browser_window_ && with_osr_ ? browser_window_->GetDeviceScaleFactor() : 0.0f;
}

CefRefPtr<CefBrowser> RootWindowMacImpl::GetBrowser() const {
  return browser_window_ ? browser_window_->GetBrowser() : nullptr;
}

CefWindowHandle RootWindowMacImpl::GetWindowHandle() const {
  return window_ ? window_->ContentView() : nullptr;
}

void RootWindowMacImpl::OnBrowserCreated(CefRefPtr<CefBrowser> browser) {
  root_window_.delegate()->OnBrowserCreated(&root_window_, browser);
  // A browser that arrives after its window closed has nowhere to show.
  if (window_destroyed_ && !window_)
    browser->GetHost()->CloseBrowser(true);
}

void RootWindowMacImpl::OnBrowserWindowDestroyed() {
  // NotifyDestroyed may lead to the last reference being dropped while this method still runs.
  const scoped_refptr<RootWindowMacImpl> keep(this);
  browser_window_.reset();
  // There is no window and no close was begun, so the browser's end is just recorded;
  // OnNativeWindowClosed reports it if a window closes later.
  if (!window_ && !window_destroyed_) {
    browser_destroyed_ = true;
    return;
  }
  // Also a window whose close the page refused and that nothing closed since.
  if (window_) {
    window_delegate_->set_force_close(true);
    window_->PerformClose();
    window_destroyed_ = true;
  }
  // Set after PerformClose on purpose: that call comes back through OnNativeWindowClosed, which
  // would otherwise notify as well, and the delegate would hear of the same end twice.
  browser_destroyed_ = true;
  NotifyDestroyed();
}

void RootWindowMacImpl::OnNativeWindowClosed() {
  window_.reset();
  window_destroyed_ = true;
  // In the usual close the browser is still going down at this point, and OnBrowserWindowDestroyed
  // does the notifying later.
  if (browser_destroyed_)
    NotifyDestroyed();
}

void RootWindowMacImpl::NotifyDestroyed() {
  root_window_.delegate()->OnRootWindowDestroyed(&root_window_);
}

void RootWindowMacImpl::OnSetAddress(const std::string& url) {
  if (url_textfield_)
    url_textfield_->SetStringValue(url);
}

void RootWindowMacImpl::OnSetTitle(const std::string& title) {
  if (window_)
    window_->SetTitle(title);
}

void RootWindowMacImpl::OnAutoResize(const CefSize& new_size) {
  if (!window_)
    return;
  // The browser's size excludes the toolbar, so 800 x 600 needs a content area of 800 x 632 with
  // controls.
  const platform::Rect content{0, 0, double(new_size.width),
                               double(new_size.height) + (with_controls_ ? kToolbarHeight : 0)};
  platform::Rect frame = window_->FrameRectForContentRect(content);
  const platform::Rect current = window_->Frame();
  // Keeping the origin fixes the bottom left corner; the window grows upwards and to the right.
  frame.x = current.x;
  frame.y = current.y;
  window_->SetFrame(frame, true);
  Show(RootWindow::ShowNormal);
}

void RootWindowMacImpl::OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) {
  if (with_controls_) {
    // The address field stays usable from the first call on, while reload and stop are enabled in
    // turn.
    url_textfield_->SetEnabled(true);
    reload_button_->SetEnabled(!is_loading);
    stop_button_->SetEnabled(is_loading);
    back_button_->SetEnabled(can_go_back);
    forward_button_->SetEnabled(can_go_forward);
  }
  if (is_loading)
    return;
  // Checked whenever a load ends, so a screen reader turned on in the meantime is noticed at the
  // next page. Accessibility is switched on here but not off again.
  CefRefPtr<CefBrowser> browser = GetBrowser();
  if (browser && platform::Preferences::GetAppBooleanValue(
                     "voiceOverOnOffKey", "com.apple.universalaccess", nullptr))
    browser->GetHost()->SetAccessibilityState(STATE_ENABLED);
}

}  // namespace client
