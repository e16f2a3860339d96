/*
 * Runs a top-level Views window around one browser view and serves as the delegate of both.
 * Create, or for popups GetDelegateForPopupBrowserView followed by OnPopupBrowserViewCreated,
 * makes the object, hands it its browser view and then creates the window. The constructor settles
 * the style from the window type and the command line, and the delegate methods later only report
 * it. window_ is set from OnWindowCreated to OnWindowDestroyed, and the methods that drive the
 * window test it first. Closing passes through CanClose, which may hide the window instead or
 * leave the decision to the browser.
 */
#include "browser/views_window.h"

#include "browser/main_context.h"
#include "browser/views_style.h"
#include "common/client_switches.h"
#include "common/extension_util.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_logging.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

namespace client {

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr float kTitlebarHeight = 35.0f;
constexpr char kWindowIcon[] = "window_icon";

bool IsEmpty(const CefRect& bounds) {
  // Negative sizes count as empty too.
  return bounds.width < 1 || bounds.height < 1;
}

cef_chrome_toolbar_type_t ChromeToolbarType(const std::string& value,
                                            bool hide_toolbar,
                                            bool with_overlay_controls) {
  // Without the Chrome runtime there is no such toolbar, whatever the switch says.
  if (!MainContext::Get()->UseChromeRuntime() || value == "none" || hide_toolbar)
    return CEF_CTT_NONE;
  if (value == "location")
    return CEF_CTT_LOCATION;
  // With overlay controls only the location bar is wanted, since it floats over the page; a full
  // toolbar is for windows that give it a row of its own.
  return with_overlay_controls ? CEF_CTT_LOCATION : CEF_CTT_NORMAL;
}

}  // namespace

// static
CefRefPtr<ViewsWindow> ViewsWindow::Create(WindowType type,
                                           Delegate* delegate,
                                           CefRefPtr<CefClient> client,
                                           const CefString& url,
                                           const CefBrowserSettings& settings,
                                           CefRefPtr<CefRequestContext> request_context,
                                           CefRefPtr<CefCommandLine> command_line) {
  CEF_REQUIRE_UI_THREAD();
  // Made without a browser view, because creating that view already needs this object as its
  // delegate. SetBrowserView joins the two afterwards.
  CefRefPtr<ViewsWindow> views_window = new ViewsWindow(type, delegate, nullptr, command_line);
  CefRefPtr<CefBrowserView> browser_view = CefBrowserView::CreateBrowserView(
      client, url, settings, nullptr, request_context, views_window);
  if (!browser_view) {
    LOG(ERROR) << "The browser view of a Views window cannot be made";
    return nullptr;
  }
  views_window->SetBrowserView(browser_view);
  // Comes after SetBrowserView because OnWindowCreated requires the browser view and adds it to
  // the window.
  CefWindow::CreateTopLevelWindow(views_window);
  return views_window;
}

// static
bool ViewsWindow::SupportsWindowRestore(WindowType type) {
  return type == WindowType::kNormal;
}

ViewsWindow::ViewsWindow(WindowType type,
                         Delegate* delegate,
                         CefRefPtr<CefBrowserView> browser_view,
                         CefRefPtr<CefCommandLine> command_line)
    : type_(type), delegate_(delegate), command_line_(command_line) {
  DCHECK(delegate_);
  if (browser_view)
    SetBrowserView(browser_view);

  // Evaluated first, as the toolbar and overlay choices below depend on it.
  with_controls_ = type_ == WindowType::kNormal && delegate_->WithControls();

  const bool hide_frame = command_line_->HasSwitch(switches::kHideFrame);
  // Overlays are for normal windows only. A dialog, for instance, has hide_overlays set and no
  // controls, so hide_toolbar is set too and its toolbar type is CEF_CTT_NONE.
  const bool hide_overlays =
      type_ != WindowType::kNormal || command_line_->HasSwitch(switches::kHideOverlays);
  const bool hide_toolbar = hide_overlays && !with_controls_;
  const bool show_window_buttons = command_line_->HasSwitch(switches::kShowWindowButtons);
  accepts_first_mouse_ = command_line_->HasSwitch(switches::kAcceptsFirstMouse);

  // Extension windows have no frame whatever the switches say.
  frameless_ = hide_frame || IsExtensionWindow();
  // Overlays stand in for the missing frame, so they need the switch that hides it and are left
  // out when the window has its own row of controls.
  with_overlay_controls_ = hide_frame && !hide_overlays && !with_controls_;
  with_standard_buttons_ = !frameless_ || show_window_buttons;
  // Only a frameless window that still shows the standard buttons needs a title bar height; in
  // other cases it stays unset and GetTitlebarHeight returns false, which leaves the default.
  if (frameless_ && show_window_buttons)
    titlebar_height_ = kTitlebarHeight;

  hide_on_close_ = command_line_->HasSwitch(switches::kHideWindowOnClose);
  chrome_toolbar_type_ =
      ChromeToolbarType(command_line_->GetSwitchValue(switches::kShowChromeToolbar),
                        hide_toolbar, with_overlay_controls_);
  use_bottom_controls_ = command_line_->HasSwitch(switches::kUseBottomControls);
  use_window_modal_dialog_ = command_line_->HasSwitch(switches::kUseWindowModalDialog);
  hide_pip_frame_ = command_line_->HasSwitch(switches::kHidePipFrame);
}

void ViewsWindow::SetBrowserView(CefRefPtr<CefBrowserView> browser_view) {
  // Set once only. The id given below is how Show finds the browser view of a dialog's parent.
  DCHECK(!browser_view_);
  browser_view_ = browser_view;
  browser_view_->SetID(kBrowserViewId);
}

bool ViewsWindow::GetWindowRestorePreferences(cef_show_state_t& show_state,
                                              std::optional<CefRect>& bounds) {
  if (!window_)
    return false;
  if (window_->IsMinimized())
    show_state = CEF_SHOW_STATE_MINIMIZED;
  else if (window_->IsFullscreen())
    show_state = CEF_SHOW_STATE_FULLSCREEN;
  else if (window_->IsMaximized())
    show_state = CEF_SHOW_STATE_MAXIMIZED;
  else
    show_state = CEF_SHOW_STATE_NORMAL;
  // The present bounds are worth restoring only in the normal state. Otherwise the last ones
  // recorded in that state are given, so that a window saved while maximized can return to its
  // former size.
  if (show_state == CEF_SHOW_STATE_NORMAL)
    bounds = window_->GetBoundsInScreen();
  else
    bounds = last_visible_bounds_;
  return true;
}

void ViewsWindow::Show() {
  if (!window_)
    return;
  CefRefPtr<CefBrowserView> parent_browser_view;
  // A browser-modal dialog needs the parent's browser view to attach to. With
  // use_window_modal_dialog_ this is skipped and the window is shown the usual way, with
  // IsWindowModalDialog making it modal.
  if (type_ == WindowType::kDialog && !use_window_modal_dialog_) {
    CefRefPtr<CefWindow> parent = delegate_->GetParentWindow();
    // Looked up by the id that SetBrowserView assigns; a parent without such a view leads to the
    // plain Show below.
    CefRefPtr<CefView> view = parent ? parent->GetViewForID(kBrowserViewId) : nullptr;
    parent_browser_view = view ? view->AsBrowserView() : nullptr;
    if (!parent_browser_view)
      LOG(ERROR) << "The parent of a dialog window shows no browser; shown as a window";
  }
  if (parent_browser_view)
    window_->ShowAsBrowserModalDialog(parent_browser_view);
  else
    window_->Show();
  // Typing should reach the page as soon as the window shows; a minimized window is not asked to
  // take focus.
  if (browser_view_ && !window_->IsMinimized())
    browser_view_->RequestFocus();
}

void ViewsWindow::Hide() {
  if (window_)
    window_->Hide();
}

void ViewsWindow::Minimize() {
  if (window_)
    window_->Minimize();
}

void ViewsWindow::Maximize() {
  if (window_)
    window_->Maximize();
}

void ViewsWindow::SetBounds(const CefRect& bounds) {
  if (window_)
    window_->SetBounds(bounds);
}

void ViewsWindow::SetBrowserSize(const CefSize& size,
                                 bool has_position,
                                 const CefPoint& position) {
  if (!browser_view_ || !window_)
    return;
  browser_view_->SetSize(size);
  // `size` is meant for the page, so the window is fitted around the browser view and comes out
  // larger by whatever surrounds it.
  window_->SizeToPreferredSize();
  if (has_position)
    window_->SetPosition(position);
}

void ViewsWindow::Close(bool force) {
  if (!browser_view_)
    return;
  // CanClose would otherwise hide the window and refuse the close.
  hide_on_close_ = false;
  // An existing browser is closed through its host so that, unless forced, the page can still
  // object. The window is closed directly only when there is no browser to ask.
  if (CefRefPtr<CefBrowser> browser = browser_view_->GetBrowser())
    browser->GetHost()->CloseBrowser(force);
  else if (window_)
    window_->Close();
}

void ViewsWindow::SetAddress(const std::string& url) {
  if (!window_ || !location_bar_)
    return;
  // A location bar that is not a text field is left alone.
  if (CefRefPtr<CefTextfield> textfield = location_bar_->AsTextfield())
    textfield->SetText(url);
}

void ViewsWindow::SetTitle(const std::string& title) {
  if (window_)
    window_->SetTitle(title);
}

void ViewsWindow::SetFavicon(CefRefPtr<CefImage> image) {
  if (window_)
    window_->SetWindowIcon(image);
}

void ViewsWindow::SetFullscreen(bool fullscreen) {
  if (window_ && !MainContext::Get()->UseChromeRuntime())
    window_->SetFullscreen(fullscreen);
}

void ViewsWindow::SetAlwaysOnTop(bool on_top) {
  if (window_)
    window_->SetAlwaysOnTop(on_top);
}

void ViewsWindow::SetLoadingState(bool is_loading, bool can_go_back, bool can_go_forward) {
  is_loading_ = is_loading;
  can_go_back_ = can_go_back;
  can_go_forward_ = can_go_forward;
  if (window_ && chrome_toolbar_type_ != CEF_CTT_NORMAL && with_controls_ && top_toolbar_)
    UpdateToolbarButtonState();
}

void ViewsWindow::SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  if (!window_ || !browser_view_)
    return;
  std::vector<CefDraggableRegion> window_regions;
  for (const CefDraggableRegion& region : regions) {
    CefPoint origin(region.bounds.x, region.bounds.y);
    // The page reports regions relative to its own view, while the window needs window
    // coordinates: below a toolbar 40 high, a region at y 0 moves to y 40. The size does not
    // change.
    browser_view_->ConvertPointToWindow(origin);
    window_regions.emplace_back(
        CefRect(origin.x, origin.y, region.bounds.width, region.bounds.height),
        region.draggable);
  }
  // Added after the page's regions, so that the overlays are cut out of any draggable area beneath
  // them and stay clickable.
  if (overlay_controls_)
    overlay_controls_->UpdateDraggableRegions(window_regions);
  window_->SetDraggableRegions(window_regions);
}

void ViewsWindow::TakeFocus(bool next) {
  if (!window_)
    return;
  // The full Chrome toolbar handles focus among its own parts; in other cases the location bar is
  // the place to go.
  if (chrome_toolbar_type_ == CEF_CTT_NORMAL && top_toolbar_)
    top_toolbar_->RequestFocus();
  else if (location_bar_)
    location_bar_->RequestFocus();
}

void ViewsWindow::OnBeforeContextMenu(CefRefPtr<CefMenuModel> model) {
  views_style::ApplyTo(model);
}

void ViewsWindow::OnExtensionsChanged(const ExtensionSet& extensions) {
  if (extensions.empty()) {
    // With no extensions before or after, the controls need no rebuilding.
    if (!extensions_.empty()) {
      extensions_.clear();
      UpdateExtensionControls();
    }
    return;
  }
  ImageCache::ImageInfoSet image_set;
  for (const CefRefPtr<CefExtension>& extension : extensions) {
    bool internal = false;
    const std::string icon_path = extension_util::GetExtensionIconPath(extension, &internal);
    // An extension without an icon still gets an entry, because OnExtensionIconsLoaded matches
    // images to extensions by position.
    image_set.push_back(icon_path.empty()
                            ? ImageCache::ImageInfo::Empty()
                            : ImageCache::ImageInfo::Create1x(icon_path, icon_path, internal));
  }
  // The bound reference keeps this object alive until the images arrive, even if the window closes
  // first.
  delegate_->GetImageCache()->LoadImages(
      image_set,
      base::BindOnce(&ViewsWindow::OnExtensionIconsLoaded, CefRefPtr<ViewsWindow>(this),
                     extensions));
}

void ViewsWindow::OnExtensionIconsLoaded(const ExtensionSet& extensions,
                                         const ImageCache::ImageSet& images) {
  // When called on another thread, the same call is posted to the UI thread, as extensions_ and
  // the controls belong there.
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&ViewsWindow::OnExtensionIconsLoaded,
                                       CefRefPtr<ViewsWindow>(this), extensions, images));
    return;
  }
  extensions_.clear();
  auto image = images.begin();
  // Walks both lists in step and stops at the end of the shorter one.
  for (auto extension = extensions.begin();
       extension != extensions.end() && image != images.end(); ++extension, ++image) {
    // An image that did not load is replaced by the window icon, so the extension still has
    // something to show.
    CefRefPtr<CefImage> icon =
        *image ? *image : delegate_->GetImageCache()->GetCachedImage(kWindowIcon);
    extensions_.emplace_back(*extension, icon);
  }
  UpdateExtensionControls();
}

void ViewsWindow::OnExtensionWindowClosed() {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&ViewsWindow::OnExtensionWindowClosed,
                                       CefRefPtr<ViewsWindow>(this)));
    return;
  }
  // The button is drawn pressed as long as the lock is held; dropping it lets the button return to
  // normal.
  extension_button_pressed_lock_ = nullptr;
}

CefRefPtr<CefBrowserViewDelegate> ViewsWindow::GetDelegateForPopupBrowserView(
    CefRefPtr<CefBrowserView> browser_view,
    const CefBrowserSettings& settings,
    CefRefPtr<CefClient> client,
    bool is_devtools) {
  Delegate* popup_delegate = delegate_->GetDelegateForPopup(client);
  // No ViewsWindow is made in this case; OnPopupBrowserViewCreated will find none and return
  // false, which leaves the popup's window to CEF.
  if (!popup_delegate)
    return nullptr;
  // The popup shares this window's command line and so follows the same switches. Its browser view
  // does not exist yet and is set in OnPopupBrowserViewCreated.
  return new ViewsWindow(is_devtools ? WindowType::kDevTools : WindowType::kNormal,
                         popup_delegate, nullptr, command_line_);
}

bool ViewsWindow::OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                            CefRefPtr<CefBrowserView> popup_browser_view,
                                            bool is_devtools) {
  CefRefPtr<CefViewDelegate> delegate = popup_browser_view->GetDelegate();
  // Only the delegates this window made are Views windows.
  CefRefPtr<ViewsWindow> popup_window = dynamic_cast<ViewsWindow*>(delegate.get());
  if (!popup_window)
    return false;
  // The same order as in Create: the browser view must be in place before the window is created.
  popup_window->SetBrowserView(popup_browser_view);
  CefWindow::CreateTopLevelWindow(popup_window);
  return true;
}

cef_chrome_toolbar_type_t ViewsWindow::GetChromeToolbarType(
    CefRefPtr<CefBrowserView> browser_view) {
  return chrome_toolbar_type_;
}

bool ViewsWindow::UseFramelessWindowForPictureInPicture(CefRefPtr<CefBrowserView> browser_view) {
  return hide_pip_frame_;
}

void ViewsWindow::OnWindowCreated(CefRefPtr<CefWindow> window) {
  CEF_REQUIRE_UI_THREAD();
  DCHECK(browser_view_);
  DCHECK(!window_);
  window_ = window;
  window_->SetID(kWindowId);
  // The colours have to be set before ThemeChanged, which makes the views take them up.
  views_style::ApplyTo(window_);
  window_->ThemeChanged();

  // The delegate hears of the window before it is filled or shown.
  delegate_->OnViewsWindowCreated(this);

  if (type_ == WindowType::kNormal || type_ == WindowType::kDevTools) {
    const CefRect bounds = delegate_->GetInitialBounds();
    // Without bounds from the delegate the window is centred at 800 by 600. Given bounds are
    // remembered at once, so that a normal window which opens maximized or minimized has a size to
    // restore.
    if (IsEmpty(bounds))
      window_->CenterWindow(CefSize(kDefaultWidth, kDefaultHeight));
    else if (type_ == WindowType::kNormal)
      last_visible_bounds_ = bounds;
  }

  if (with_controls_ || with_overlay_controls_)
    CreateMenuModel();

  if (with_controls_) {
    CefBoxLayoutSettings layout_settings;
    layout_settings.horizontal = false;
    layout_settings.between_child_spacing = 2;
    CefRefPtr<CefBoxLayout> layout = window_->SetToBoxLayout(layout_settings);
    window_->AddChildView(browser_view_);
    // Flex 1 gives the browser view all the height the other children leave. The view has to be a
    // child already when this is set.
    layout->SetFlexForView(browser_view_, 1);
    // Alt+X, with high priority so that it is handled before the page sees the key.
    window_->SetAccelerator(kExitCommand, 'X', false, false, true, true);
    // A window that opens in full screen starts with its top controls hidden, as they would be
    // after a switch to it.
    if (delegate_->GetInitialShowState() == CEF_SHOW_STATE_FULLSCREEN)
      ShowTopControls(false);
  } else {
    window_->AddChildView(browser_view_);
    // Keeps the window from being shrunk to nothing; extension windows may be smaller.
    if (!IsExtensionWindow())
      minimum_window_size_ = CefSize(100, 100);
  }

  if (!delegate_->InitiallyHidden())
    Show();
}

void ViewsWindow::OnWindowClosing(CefRefPtr<CefWindow> window) {
  delegate_->OnViewsWindowClosing(this);
}

void ViewsWindow::OnWindowDestroyed(CefRefPtr<CefWindow> window) {
  // The delegate is told first, while window_ and the views can still be used. The references are
  // then dropped so that the views can be released.
  delegate_->OnViewsWindowDestroyed(this);
  browser_view_ = nullptr;
  menu_model_ = nullptr;
  extensions_panel_ = nullptr;
  menu_button_ = nullptr;
  window_ = nullptr;
}

void ViewsWindow::OnWindowActivationChanged(CefRefPtr<CefWindow> window, bool active) {
  if (active)
    delegate_->OnViewsWindowActivated(this);
}

void ViewsWindow::OnWindowBoundsChanged(CefRefPtr<CefWindow> window, const CefRect& new_bounds) {
  // Bounds of a minimized, maximized or full-screen window are not recorded, or they would be
  // restored later as the normal size.
  if (type_ == WindowType::kNormal && !window->IsMinimized() && !window->IsMaximized() &&
      !window->IsFullscreen()) {
    last_visible_bounds_ = new_bounds;
  }
  // The inset leaves room on the left for the standard buttons, which are not there in full
  // screen.
  if (frameless_ && with_standard_buttons_ && top_toolbar_)
    top_toolbar_->SetInsets(CefInsets(0, window->IsFullscreen() ? 0 : kWindowButtonsInset, 0, 0));
}

CefRefPtr<CefWindow> ViewsWindow::GetParentWindow(CefRefPtr<CefWindow> window,
                                                  bool* is_menu,
                                                  bool* can_activate_menu) {
  CefRefPtr<CefWindow> parent = delegate_->GetParentWindow();
  // An extension window with a parent behaves like a menu of it, but may be activated so that its
  // page can take keyboard input.
  if (parent && IsExtensionWindow()) {
    *is_menu = true;
    *can_activate_menu = true;
  }
  return parent;
}

bool ViewsWindow::IsWindowModalDialog(CefRefPtr<CefWindow> window) {
  return use_window_modal_dialog_;
}

CefRect ViewsWindow::GetInitialBounds(CefRefPtr<CefWindow> window) {
  const CefRect bounds = delegate_->GetInitialBounds();
  // Gives a frameless window a size from the start. For normal and DevTools windows
  // OnWindowCreated then centres it, as it sees the delegate's own empty bounds.
  if (frameless_ && IsEmpty(bounds))
    return CefRect(0, 0, kDefaultWidth, kDefaultHeight);
  return bounds;
}

cef_show_state_t ViewsWindow::GetInitialShowState(CefRefPtr<CefWindow> window) {
  return delegate_->GetInitialShowState();
}

bool ViewsWindow::IsFrameless(CefRefPtr<CefWindow> window) {
  return frameless_;
}

bool ViewsWindow::WithStandardWindowButtons(CefRefPtr<CefWindow> window) {
  return with_standard_buttons_;
}

bool ViewsWindow::GetTitlebarHeight(CefRefPtr<CefWindow> window, float* titlebar_height) {
  if (!titlebar_height_)
    return false;
  *titlebar_height = *titlebar_height_;
  return true;
}

bool ViewsWindow::AcceptsFirstMouse(CefRefPtr<CefWindow> window) {
  return accepts_first_mouse_;
}

bool ViewsWindow::CanResize(CefRefPtr<CefWindow> window) {
  // Dialogs and extension windows keep their size; CanMaximize and CanMinimize follow this answer.
  return type_ == WindowType::kNormal || type_ == WindowType::kDevTools;
}

bool ViewsWindow::CanMaximize(CefRefPtr<CefWindow> window) {
  return CanResize(window);
}

bool ViewsWindow::CanMinimize(CefRefPtr<CefWindow> window) {
  return CanResize(window);
}

bool ViewsWindow::CanClose(CefRefPtr<CefWindow> window) {
  CEF_REQUIRE_UI_THREAD();
  // Hiding stands in for closing, until Close clears the flag.
  if (hide_on_close_) {
    if (window->IsFullscreen()) {
      // A window in full screen has to leave it before it is hidden; OnWindowFullscreenTransition
      // does the hiding once the exit is complete.
      hide_after_fullscreen_exit_ = true;
      window->SetFullscreen(false);
    } else {
      window->Hide();
    }
    return false;
  }
  CefRefPtr<CefBrowser> browser = browser_view_ ? browser_view_->GetBrowser() : nullptr;
  // TryCloseBrowser begins the close and returns false until the browser is ready to go, so the
  // window stays while the page may still object. Without a browser the window can close at once.
  return browser ? browser->GetHost()->TryCloseBrowser() : true;
}

void ViewsWindow::OnWindowFullscreenTransition(CefRefPtr<CefWindow> window, bool is_completed) {
  const bool is_fullscreen = window->IsFullscreen();
  // Called at the start and at the end of a transition. The controls change at the start, to be in
  // place for the new size, while a pending hide waits for the end.
  if (!is_completed) {
    // The page's own full screen is the window's here: the browser host keeps none to leave.
    if (with_controls_)
      ShowTopControls(!is_fullscreen);
    return;
  }
  if (hide_after_fullscreen_exit_) {
    // Reset first, so that a later exit from full screen does not hide the window again.
    hide_after_fullscreen_exit_ = false;
    window->Hide();
  }
}

void ViewsWindow::OnThemeColorsChanged(CefRefPtr<CefWindow> window, bool chrome_theme) {
  // A theme change brings in new colours, so the window's own are set over them again.
  views_style::ApplyTo(window);
}

CefSize ViewsWindow::GetPreferredSize(CefRefPtr<CefView> view) {
  // The window and the browser view share this delegate, so the id tells which one is asking. An
  // empty size states no preference.
  if (view->GetID() == kWindowId && type_ == WindowType::kDialog)
    return CefSize(kDefaultWidth, kDefaultHeight);
  return CefSize();
}

CefSize ViewsWindow::GetMinimumSize(CefRefPtr<CefView> view) {
  // Only the window has a minimum; the browser view, asking through the same delegate, gets none.
  return view->GetID() == kWindowId ? minimum_window_size_ : CefSize();
}

void ViewsWindow::ShowTopControls(bool show) {
  if (!window_ || !with_controls_ || !top_toolbar_)
    return;
  // Compared first, so that a repeated call causes no new layout.
  if (top_toolbar_->IsVisible() != show) {
    top_toolbar_->SetVisible(show);
    // Makes the window lay out its children again, so that the browser view takes over or gives
    // back the toolbar's space.
    top_toolbar_->InvalidateLayout();
  }
}

}  // namespace client
