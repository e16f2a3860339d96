/*
 * Drives one Views window and its browser from start to teardown, passing events between the
 * client handler, the window and the manager. Init stores the config and asks for a request
 * context; its arrival leads to InitOnUIThread, which settles the bounds and loads the icons, and
 * then to CreateViewsWindow. Popups go through InitAsPopup instead, which only prepares the
 * handler and bounds. Calls such as Show or OnSetTitle hop to the UI thread and are dropped while
 * there is no window. Teardown is reported once, after both browser and window are gone.
 */
#include "browser/root_window_views.h"

#include "browser/main_context.h"
#include "browser/prefs.h"
#include "common/client_switches.h"
#include "common/main_message_loop.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_logging.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "shared/browser/client_handler_std.h"

namespace client {

namespace {

// Both names are loaded into the image cache by InitOnUIThread; OnSetLoadingState looks the window
// icon up again by the same name.
constexpr char kMenuIcon[] = "menu_icon";
constexpr char kWindowIcon[] = "window_icon";

// Off the UI thread, posts `method` with `args` to it on `window` and answers true.
template <typename Method, typename... Args>
bool PostedToUIThread(RootWindowViews* window, Method method, Args... args) {
  // False means the caller is already on the UI thread and has to do the work itself; true means
  // it should stop, since the same method will run there. The arguments are copies, so the
  // caller's own values stay usable either way.
  if (CefCurrentlyOn(TID_UI))
    return false;
  CefPostTask(TID_UI, base::BindOnce(method, scoped_refptr<RootWindowViews>(window), args...));
  return true;
}

// Off the main thread, posts `method` with `args` to it on `window` and answers true.
template <typename Method, typename... Args>
bool PostedToMainThread(RootWindowViews* window, Method method, Args&&... args) {
  // Arguments are forwarded only when the call is posted, so a move-only one, such as the close
  // callback of CreateExtensionWindow, is still intact after a false answer. The bound reference
  // keeps the window alive until the task has run.
  MainMessageLoop* main_loop = MainMessageLoop::Get();
  if (main_loop->RunsTasksOnCurrentThread())
    return false;
  main_loop->PostClosure(base::BindOnce(method, scoped_refptr<RootWindowViews>(window),
                                        std::forward<Args>(args)...));
  return true;
}

CefRefPtr<CefCommandLine> CommandLineOf(const scoped_refptr<RootWindow>& parent_window) {
  // The cast is unchecked, so a parent has to be a RootWindowViews itself.
  return parent_window ? static_cast<RootWindowViews*>(parent_window.get())->command_line()
                       : nullptr;
}

}  // namespace

RootWindowViews::RootWindowViews(scoped_refptr<RootWindow> parent_window) {
  // Gives a popup its parent's switches ahead of InitAsPopup, which keeps an existing config. Init
  // replaces this config with the one it is passed.
  if (parent_window)
    config_ = std::make_unique<RootWindowConfig>(CommandLineOf(parent_window));
}

RootWindowViews::~RootWindowViews() = default;

CefRefPtr<CefCommandLine> RootWindowViews::command_line() const {
  return config_ ? config_->command_line : nullptr;
}

void RootWindowViews::Init(RootWindow::Delegate* delegate,
                           std::unique_ptr<RootWindowConfig> config,
                           const CefBrowserSettings& settings) {
  DCHECK(delegate);
  // Init and InitAsPopup test and set the same flag, so a window goes through only one of them,
  // once.
  DCHECK(!initialized_);
  delegate_ = delegate;
  config_ = std::move(config);
  // The config has to be stored before this line, because the handler is built from its controls
  // flag and URL.
  client_handler_ = new ClientHandlerStd(this, config_->with_controls, config_->url);
  client_handler_->EnableFaviconDownload(true);
  initialized_ = true;

  // The bound reference keeps the window alive while the context is being prepared. The manager
  // posts the callback, so it does not run inside this call.
  delegate_->GetRequestContext(base::BindOnce(
      [](scoped_refptr<RootWindowViews> window, const CefBrowserSettings& settings,
         CefRefPtr<CefRequestContext> request_context) {
        window->InitOnUIThread(settings, request_context);
      },
      scoped_refptr<RootWindowViews>(this), settings));
}

void RootWindowViews::InitAsPopup(RootWindow::Delegate* delegate,
                                  bool with_controls,
                                  bool with_osr,
                                  const CefPopupFeatures& popup_features,
                                  CefWindowInfo& window_info,
                                  CefRefPtr<CefClient>& client,
                                  CefBrowserSettings& settings) {
  DCHECK(delegate);
  DCHECK(!initialized_);
  delegate_ = delegate;
  // A config from the constructor carries the parent's command line and must not be overwritten.
  if (!config_)
    config_ = std::make_unique<RootWindowConfig>();
  config_->with_controls = with_controls;
  // Only features that were set are copied; the others stay at zero. A popup that asks for just a
  // width of 400 gets x 0, y 0, width 400 and height 0.
  if (popup_features.xSet)
    initial_bounds_.x = popup_features.x;
  if (popup_features.ySet)
    initial_bounds_.y = popup_features.y;
  if (popup_features.widthSet)
    initial_bounds_.width = popup_features.width;
  if (popup_features.heightSet)
    initial_bounds_.height = popup_features.height;
  client_handler_ = new ClientHandlerStd(this, with_controls, std::string());
  client_handler_->EnableFaviconDownload(true);
  initialized_ = true;
  // Handing the handler back ties the popup's browser to this window, and GetDelegateForPopup
  // later finds the window through the same handler.
  client = client_handler_;
}

void RootWindowViews::Show(ShowMode mode) {
  // The thread test comes first so that window_ is read on the UI thread only. Without a window
  // the request is dropped, not kept for later.
  if (PostedToUIThread(this, &RootWindowViews::Show, mode) || !window_)
    return;
  window_->Show();
  if (mode == ShowMaximized)
    window_->Maximize();
  else if (mode == ShowMinimized)
    window_->Minimize();
}

void RootWindowViews::Hide() {
  if (!PostedToUIThread(this, &RootWindowViews::Hide) && window_)
    window_->Hide();
}

void RootWindowViews::SetBounds(int x, int y, size_t width, size_t height) {
  if (!PostedToUIThread(this, &RootWindowViews::SetBounds, x, y, width, height) && window_)
    window_->SetBounds(CefRect(x, y, static_cast<int>(width), static_cast<int>(height)));
}

void RootWindowViews::Close(bool force) {
  if (!PostedToUIThread(this, &RootWindowViews::Close, force) && window_)
    window_->Close(force);
}

CefWindowHandle RootWindowViews::GetWindowHandle() const {
  return browser_ ? browser_->GetHost()->GetWindowHandle() : nullptr;
}

bool RootWindowViews::WithExtension() const {
  // config_ is null before Init when the window was made without a parent.
  return config_ && config_->window_type == WindowType::kExtension;
}

void RootWindowViews::OnExtensionsChanged(const ExtensionSet& extensions) {
  if (PostedToUIThread(this, &RootWindowViews::OnExtensionsChanged, extensions))
    return;
  // The list can arrive before the window exists. Only the newest one is kept, as each call brings
  // the whole set, and OnViewsWindowCreated delivers it.
  if (window_)
    window_->OnExtensionsChanged(extensions);
  else
    pending_extensions_ = extensions;
}

void RootWindowViews::OnBrowserCreated(CefRefPtr<CefBrowser> browser) {
  // Stored first, so that GetBrowser already answers when the manager is told.
  browser_ = browser;
  delegate_->OnBrowserCreated(this, browser);
}

void RootWindowViews::OnBrowserClosed(CefRefPtr<CefBrowser> browser) {
  browser_ = nullptr;
  if (client_handler_) {
    // Other holders may keep the handler longer than this window does, so it is detached first and
    // can no longer report here.
    client_handler_->DetachDelegate();
    client_handler_ = nullptr;
  }
  browser_destroyed_ = true;
  NotifyDestroyedIfDone();
}

void RootWindowViews::OnSetAddress(const std::string& url) {
  if (!PostedToUIThread(this, &RootWindowViews::OnSetAddress, url) && window_)
    window_->SetAddress(url);
}

void RootWindowViews::OnSetTitle(const std::string& title) {
  if (!PostedToUIThread(this, &RootWindowViews::OnSetTitle, title) && window_)
    window_->SetTitle(title);
}

void RootWindowViews::OnSetFavicon(CefRefPtr<CefImage> image) {
  if (!PostedToUIThread(this, &RootWindowViews::OnSetFavicon, image) && window_)
    window_->SetFavicon(image);
}

void RootWindowViews::OnSetFullscreen(bool fullscreen) {
  if (!PostedToUIThread(this, &RootWindowViews::OnSetFullscreen, fullscreen) && window_)
    window_->SetFullscreen(fullscreen);
}

void RootWindowViews::OnAutoResize(const CefSize& new_size) {
  if (PostedToUIThread(this, &RootWindowViews::OnAutoResize, new_size))
    return;
  bool has_position = false;
  CefPoint position;
  // Only the first resize also places the window, centred below the source bounds. With x 100, y
  // 20, width 30, height 24 and a new width of 200, x becomes 100 + (30 - 200) / 2 = 15 and y
  // becomes 44. Later resizes leave the position alone.
  if (position_on_resize_) {
    has_position = true;
    position.x = initial_bounds_.x + (initial_bounds_.width - new_size.width) / 2;
    position.y = initial_bounds_.y + initial_bounds_.height;
    position_on_resize_ = false;
  }
  if (window_) {
    window_->SetBrowserSize(new_size, has_position, position);
    // This is what reveals an extension window that was created hidden.
    window_->Show();
  }
}

void RootWindowViews::OnSetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) {
  if (PostedToUIThread(this, &RootWindowViews::OnSetLoadingState, is_loading, can_go_back,
                       can_go_forward) ||
      !window_) {
    return;
  }
  window_->SetLoadingState(is_loading, can_go_back, can_go_forward);
  // A new load returns to the default icon, so the previous page's icon does not linger until
  // OnSetFavicon brings the next one.
  if (is_loading)
    window_->SetFavicon(delegate_->GetImageCache()->GetCachedImage(kWindowIcon));
}

void RootWindowViews::OnSetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  if (!PostedToUIThread(this, &RootWindowViews::OnSetDraggableRegions, regions) && window_)
    window_->SetDraggableRegions(regions);
}

void RootWindowViews::OnTakeFocus(bool next) {
  if (!PostedToUIThread(this, &RootWindowViews::OnTakeFocus, next) && window_)
    window_->TakeFocus(next);
}

void RootWindowViews::OnBeforeContextMenu(CefRefPtr<CefMenuModel> model) {
  // Runs without a thread hop, because the model has to be changed before this call returns.
  if (window_)
    window_->OnBeforeContextMenu(model);
}

bool RootWindowViews::WithControls() {
  return config_->with_controls;
}

bool RootWindowViews::InitiallyHidden() {
  // Either source is enough: the show state settled by InitOnUIThread or the flag that extension
  // windows set in their config.
  return initial_show_state_ == CEF_SHOW_STATE_HIDDEN || config_->initially_hidden;
}

CefRefPtr<CefWindow> RootWindowViews::GetParentWindow() {
  return config_->parent_window;
}

void RootWindowViews::OnViewsWindowCreated(CefRefPtr<ViewsWindow> window) {
  DCHECK(!window_);
  window_ = window;
  window_->SetAlwaysOnTop(config_->always_on_top);
  // Hands over a list that arrived before the window did, then clears it because later changes go
  // straight to the window.
  if (!pending_extensions_.empty()) {
    window_->OnExtensionsChanged(pending_extensions_);
    pending_extensions_.clear();
  }
}

void RootWindowViews::OnViewsWindowClosing(CefRefPtr<ViewsWindow> window) {
  cef_show_state_t show_state;
  std::optional<CefRect> bounds;
  // The preferences are taken while the window still exists, and the two outputs are used only
  // after the call has answered true.
  if (window->SupportsWindowRestore() && window->GetWindowRestorePreferences(show_state, bounds))
    prefs::SaveWindowRestorePreferences(show_state, bounds);
}

void RootWindowViews::OnViewsWindowDestroyed(CefRefPtr<ViewsWindow> window) {
  // Cleared at once, so calls still queued for the window find null and do nothing. The destroyed
  // flag is set later, in a main-thread task that holds a reference to this object.
  window_ = nullptr;
  MainMessageLoop::Get()->PostClosure(base::BindOnce(
      &RootWindowViews::NotifyViewsWindowDestroyed, scoped_refptr<RootWindowViews>(this)));
}

void RootWindowViews::OnViewsWindowActivated(CefRefPtr<ViewsWindow> window) {
  MainMessageLoop::Get()->PostClosure(base::BindOnce(
      &RootWindowViews::NotifyViewsWindowActivated, scoped_refptr<RootWindowViews>(this)));
}

ViewsWindow::Delegate* RootWindowViews::GetDelegateForPopup(CefRefPtr<CefClient> client) {
  // Only this program's handlers report to a window; any other client has none.
  ClientHandler* handler = client ? dynamic_cast<ClientHandler*>(client.get()) : nullptr;
  RootWindowViews* popup_window =
      handler ? dynamic_cast<RootWindowViews*>(handler->delegate()) : nullptr;
  if (!popup_window)
    return nullptr;
  // A popup set up by InitAsPopup does not pass through InitOnUIThread, where the cache is
  // normally stored, so it borrows the opener's.
  popup_window->image_cache_ = image_cache_;
  return popup_window;
}

void RootWindowViews::CreateExtensionWindow(CefRefPtr<CefExtension> extension,
                                            const CefRect& source_bounds,
                                            CefRefPtr<CefWindow> parent_window,
                                            base::OnceClosure close_callback) {
  if (PostedToMainThread(this, &RootWindowViews::CreateExtensionWindow, extension,
                         source_bounds, parent_window, std::move(close_callback))) {
    return;
  }
  // The callback is still intact here, since the helper moves it only when it posts. The last
  // argument is false because these windows do not render off-screen.
  delegate_->CreateExtensionWindow(extension, source_bounds, parent_window,
                                   std::move(close_callback), false);
}

void RootWindowViews::OnTest(int test_id) {
  if (!PostedToMainThread(this, &RootWindowViews::OnTest, test_id))
    delegate_->OnTest(this, test_id);
}

void RootWindowViews::OnExit() {
  if (!PostedToMainThread(this, &RootWindowViews::OnExit))
    delegate_->OnExit(this);
}

void RootWindowViews::InitOnUIThread(const CefBrowserSettings& settings,
                                     CefRefPtr<CefRequestContext> request_context) {
  if (PostedToUIThread(this, &RootWindowViews::InitOnUIThread, settings, request_context))
    return;
  // Three sources are tried in order: the source bounds of a hidden window, the bounds given in
  // the config, then the saved preferences if the window type supports them. An area counts only
  // when width and height are both above zero, so a 300 by 0 rectangle falls through to the next
  // source.
  const CefRect& source_bounds = config_->source_bounds;
  if (config_->initially_hidden && source_bounds.width > 0 && source_bounds.height > 0) {
    initial_bounds_ = source_bounds;
    position_on_resize_ = true;
  } else if (config_->bounds.width > 0 && config_->bounds.height > 0) {
    initial_bounds_ = config_->bounds;
    initial_show_state_ = config_->show_state;
  } else if (ViewsWindow::SupportsWindowRestore(config_->window_type)) {
    std::optional<CefRect> bounds;
    if (prefs::LoadWindowRestorePreferences(initial_show_state_, bounds) && bounds)
      initial_bounds_ = *bounds;
  }

  // Stored before the window is created, so GetImageCache can answer while it is being built.
  // Creation waits for the images, and the callback's reference keeps this object alive meanwhile.
  image_cache_ = delegate_->GetImageCache();
  image_cache_->LoadImages(
      {ImageCache::ImageInfo::Create2x(kMenuIcon), ImageCache::ImageInfo::Create2x(kWindowIcon)},
      base::BindOnce(&RootWindowViews::CreateViewsWindow, scoped_refptr<RootWindowViews>(this),
                     settings, request_context));
}

void RootWindowViews::CreateViewsWindow(const CefBrowserSettings& settings,
                                        CefRefPtr<CefRequestContext> request_context,
                                        const ImageCache::ImageSet& images) {
  DCHECK(!window_);
  // The result only tells success from failure; window_ itself is set by OnViewsWindowCreated.
  if (!ViewsWindow::Create(config_->window_type, this, client_handler_, StartURL(), settings,
                           request_context, config_->command_line)) {
    // No browser will report: the window is gone for good.
    OnBrowserClosed(nullptr);
    // OnBrowserClosed has set the browser flag but found this one still false, so the manager is
    // told by the next call, and only once.
    window_destroyed_ = true;
    NotifyDestroyedIfDone();
  }
}

std::string RootWindowViews::StartURL() const {
  // A normal window opens on the test engine, as the kiosk window does, unless the command
  // line names a page.
  CefRefPtr<CefCommandLine> command_line = config_->command_line;
  const bool page_named = command_line->HasSwitch(switches::kUrl) ||
                          command_line->HasSwitch(switches::kHideFrame);
  // An extension window keeps the config's URL, which CreateRootWindowAsExtension set to the
  // extension's popup page.
  if (config_->window_type == WindowType::kExtension || page_named)
    return config_->url;
  return client_handler_->GetStartupURL();
}

void RootWindowViews::NotifyViewsWindowDestroyed() {
  window_destroyed_ = true;
  NotifyDestroyedIfDone();
}

void RootWindowViews::NotifyViewsWindowActivated() {
  delegate_->OnRootWindowActivated(this);
}

void RootWindowViews::NotifyDestroyedIfDone() {
  // Browser and window may go in either order: the first to report returns here and the second
  // carries on.
  if (!window_destroyed_ || !browser_destroyed_)
    return;
  // The manager drops its reference in the next call, and it may be the last one, so `self` keeps
  // config_ valid for the close callback. The callback runs after that, when the manager no longer
  // lists this window and the extension can be opened again.
  scoped_refptr<RootWindowViews> self(this);
  delegate_->OnRootWindowDestroyed(this);
  if (config_->close_callback)
    std::move(config_->close_callback).Run();
}

}  // namespace client
