// The controls of a Views window: toolbar, location bar, menu button with its menu, extension
// buttons, and the keys and focus changes that drive them.
#include <algorithm>
#include <array>

#include "browser/views_style.h"
#include "browser/views_window.h"
#include "include/base/cef_logging.h"
#include "include/cef_display.h"
#include "include/cef_i18n_util.h"
#include "include/views/cef_box_layout.h"

namespace client {

namespace {

// View ids continue after kWindowId (1) and kBrowserViewId (2) in the class and must stay
// distinct, because presses, focus changes and GetViewForID() lookups are all resolved by id
// alone.
enum ControlId {
  kBackButtonId = 3,
  kForwardButtonId = 4,
  kStopButtonId = 5,
  kReloadButtonId = 6,
  kUrlTextfieldId = 7,
  kMenuButtonId = 8,
  // Both ends are inclusive, and a button's offset from the first id is its extension's index in
  // extensions_.
  kExtensionButtonFirstId = 20,
  kExtensionButtonLastId = 29,
};

// Inclusive range that ExecuteCommand() passes on to the delegate's OnTest(). A test item with an
// id outside it would show in the menu but do nothing.
constexpr int kFirstTestCommand = 32700;
constexpr int kLastTestCommand = 32717;

constexpr int kReturnKey = 13;
constexpr int kEscapeKey = 27;
constexpr int kAltKey = 18;

constexpr char kMenuIcon[] = "menu_icon";

struct TestItem {
  const char* label;
  int command_id;
};

// Array order is menu order, which is why the ids do not ascend. The size must match the entries:
// too small does not compile, and too large leaves an item with a null label and id 0.
constexpr std::array<TestItem, 16> kTestItems = {{
    {"Get Source", 32700},
    {"Get Text", 32701},
    {"New Window", 32703},
    {"Popup Window", 32704},
    {"Dialog Window", 32705},
    {"Request", 32707},
    {"Zoom In", 32710},
    {"Zoom Out", 32711},
    {"Zoom Reset", 32712},
    {"Begin Tracing", 32708},
    {"End Tracing", 32709},
    {"Print", 32706},
    {"Print to PDF", 32715},
    {"Mute Audio", 32716},
    {"Unmute Audio", 32717},
    {"Other Tests", 32702},
}};

// Matches only the raw key-down event, so the character and key-up events of the same press do not
// trigger the action again.
bool IsRawKeyDown(const CefKeyEvent& event, int key_code) {
  return event.type == KEYEVENT_RAWKEYDOWN && event.windows_key_code == key_code;
}

// An id with no view is skipped, so callers need not know which toolbar is in use: with the Chrome
// toolbar there are no browse buttons. `window` itself must not be null.
void SetViewEnabled(CefRefPtr<CefWindow> window, int id, bool enabled) {
  if (CefRefPtr<CefView> view = window->GetViewForID(id))
    view->SetEnabled(enabled);
}

}  // namespace

// Passing this window as the model's delegate is what brings the chosen items to ExecuteCommand().
// It must run before the menu can open, since ShowMainMenu() uses menu_model_ as it stands.
void ViewsWindow::CreateMenuModel() {
  menu_model_ = CefMenuModel::CreateMenuModel(this);
  CefRefPtr<CefMenuModel> tests_menu = menu_model_->AddSubMenu(0, "&Tests");
  views_style::ApplyTo(menu_model_);
  for (const TestItem& item : kTestItems)
    tests_menu->AddItem(item.command_id, item.label);
  menu_model_->AddItem(kExitCommand, "E&xit");
  // The flags are shift, ctrl and alt in that order, so the accelerator is Alt+X.
  menu_model_->SetAccelerator(kExitCommand, 'X', false, false, true);
}

// Runs from OnWindowChanged() once the browser view is in the window, because the Chrome toolbar
// is not available earlier. It needs window_ to be set. With a Chrome toolbar, no browse buttons,
// extension panel or menu button are created here.
void ViewsWindow::AddControls() {
  if (chrome_toolbar_type_ == CEF_CTT_NORMAL)
    top_toolbar_ = browser_view_->GetChromeToolbar();

  bool with_browse_buttons = false;
  if (!top_toolbar_) {
    with_browse_buttons = true;
    CefRefPtr<CefLabelButton> back_button = CreateBrowseButton("Back", kBackButtonId);
    CefRefPtr<CefLabelButton> forward_button = CreateBrowseButton("Forward", kForwardButtonId);
    CefRefPtr<CefLabelButton> reload_button = CreateBrowseButton("Reload", kReloadButtonId);
    CefRefPtr<CefLabelButton> stop_button = CreateBrowseButton("Stop", kStopButtonId);
    CefRefPtr<CefView> location_bar = CreateLocationBar();
    CefRefPtr<CefMenuButton> menu_button = CreateMenuButton();

    CefRefPtr<CefPanel> toolbar = CefPanel::CreatePanel(this);
    CefBoxLayoutSettings settings;
    settings.horizontal = true;
    CefRefPtr<CefBoxLayout> layout = toolbar->SetToBoxLayout(settings);
    toolbar->AddChildView(back_button);
    toolbar->AddChildView(forward_button);
    toolbar->AddChildView(reload_button);
    toolbar->AddChildView(stop_button);
    toolbar->AddChildView(location_bar);
    // Creates extensions_panel_ on its first run, so it has to come before the line that adds the
    // panel to the toolbar.
    UpdateExtensionControls();
    toolbar->AddChildView(extensions_panel_);
    toolbar->AddChildView(menu_button);
    // The location bar alone has a flex weight, so it takes the width the other controls leave
    // over. The view must already be a child of the toolbar when this is set.
    layout->SetFlexForView(location_bar, 1);
    top_toolbar_ = toolbar;
  }

  // CefInsets takes top, left, bottom, right, so this moves the controls 80 to the right, clear of
  // the window buttons.
  if (frameless_ && with_standard_buttons_)
    top_toolbar_->SetInsets(CefInsets(0, kWindowButtonsInset, 0, 0));

  // The browser view is already a child of the window, so appending puts the toolbar after it and
  // index 0 puts it before.
  if (use_bottom_controls_)
    window_->AddChildView(top_toolbar_);
  else
    window_->AddChildViewAt(top_toolbar_, 0);

  // Gives the new views real sizes, as the minimum size below is computed from their bounds.
  window_->Layout();
  int min_width = 200;
  if (with_browse_buttons) {
    const std::array<int, 4> button_ids = {kBackButtonId, kForwardButtonId, kReloadButtonId,
                                           kStopButtonId};
    // Collects the largest width and the largest height separately, then gives them to all four
    // buttons. Preferred widths of 60, 80, 75 and 55 make every button at least 80 wide.
    CefSize button_size;
    for (int id : button_ids) {
      const CefSize size = window_->GetViewForID(id)->GetPreferredSize();
      button_size.width = std::max(button_size.width, size.width);
      button_size.height = std::max(button_size.height, size.height);
    }
    for (int id : button_ids)
      window_->GetViewForID(id)->AsButton()->AsLabelButton()->SetMinimumSize(button_size);
    // The new minimum sizes reach the buttons' bounds only after another layout. With buttons 80
    // wide and a menu button of 30, min_width becomes 80 * 4 + 30 + 100 = 450.
    window_->Layout();
    min_width = window_->GetViewForID(kBackButtonId)->GetBounds().width * 4 +
                menu_button_->GetBounds().width + 100;
  }
  minimum_window_size_ = CefSize(min_width, top_toolbar_->GetBounds().height + 100);

  // The browse buttons start disabled, so the stored loading and history flags are applied now
  // that they exist.
  UpdateToolbarButtonState();
}

// The button stays disabled until UpdateToolbarButtonState() finds it by `id`, which
// OnButtonPressed() also switches on. Being unfocusable, it does not take keyboard focus from the
// page when clicked.
CefRefPtr<CefLabelButton> ViewsWindow::CreateBrowseButton(const std::string& label, int id) {
  CefRefPtr<CefLabelButton> button = CefLabelButton::CreateLabelButton(this, label);
  button->SetID(id);
  button->SetInkDropEnabled(true);
  button->SetEnabled(false);
  button->SetFocusable(false);
  return button;
}

// Returns the Chrome toolbar or a plain text field; callers tell them apart with AsTextfield().
// The field is created when the toolbar type is not CEF_CTT_LOCATION or the browser view returns
// no toolbar. An existing location_bar_ is reused until OnWindowChanged() clears it.
CefRefPtr<CefView> ViewsWindow::CreateLocationBar() {
  if (chrome_toolbar_type_ == CEF_CTT_LOCATION)
    location_bar_ = browser_view_->GetChromeToolbar();
  // This engine has no Chrome toolbar to give: the address field stands in for it.
  if (!location_bar_) {
    CefRefPtr<CefTextfield> textfield = CefTextfield::CreateTextfield(this);
    textfield->SetID(kUrlTextfieldId);
    location_bar_ = textfield;
  }
  return location_bar_;
}

CefRefPtr<CefMenuButton> ViewsWindow::CreateMenuButton() {
  menu_button_ = CefMenuButton::CreateMenuButton(this, CefString());
  menu_button_->SetID(kMenuButtonId);
  menu_button_->SetImage(CEF_BUTTON_STATE_NORMAL,
                         delegate_->GetImageCache()->GetCachedImage(kMenuIcon));
  menu_button_->SetInkDropEnabled(true);
  // Replaces the default minimum size so that the button can shrink to its icon.
  menu_button_->SetMinimumSize(CefSize(0, 0));
  return menu_button_;
}

// Reload and Stop are opposites: exactly one of them is enabled at a time. Needs window_ to be
// set.
void ViewsWindow::UpdateToolbarButtonState() {
  SetViewEnabled(window_, kBackButtonId, can_go_back_);
  SetViewEnabled(window_, kForwardButtonId, can_go_forward_);
  SetViewEnabled(window_, kReloadButtonId, !is_loading_);
  SetViewEnabled(window_, kStopButtonId, is_loading_);
}

// Rebuilds the buttons from extensions_, so it must run again whenever that list changes, or
// button ids would point at the wrong entries.
void ViewsWindow::UpdateExtensionControls() {
  if (!window_ || !with_controls_)
    return;
  if (!extensions_panel_) {
    extensions_panel_ = CefPanel::CreatePanel(this);
    CefBoxLayoutSettings settings;
    settings.horizontal = true;
    extensions_panel_->SetToBoxLayout(settings);
  } else {
    // The panel is kept because it already has its place in the toolbar; only its buttons are
    // replaced.
    extensions_panel_->RemoveAllChildViews();
  }

  // Ids 20 to 29 give ten buttons. With twelve extensions the first ten get one and the last two
  // are left out.
  const size_t max_buttons = kExtensionButtonLastId - kExtensionButtonFirstId + 1;
  if (extensions_.size() > max_buttons)
    LOG(WARNING) << "Too many extensions loaded. Some will be ignored.";
  for (size_t i = 0; i < extensions_.size() && i < max_buttons; ++i) {
    CefRefPtr<CefMenuButton> button = CefMenuButton::CreateMenuButton(this, CefString());
    // The id carries the index: the third extension (i = 2) gets id 22, which
    // OnExtensionButtonPressed() turns back into 2.
    button->SetID(kExtensionButtonFirstId + static_cast<int>(i));
    button->SetImage(CEF_BUTTON_STATE_NORMAL, extensions_[i].image);
    button->SetInkDropEnabled(true);
    button->SetMinimumSize(CefSize(0, 0));
    extensions_panel_->AddChildView(button);
  }

  // There is no parent during the first call from AddControls(). Later the toolbar must be laid
  // out again because the panel's width may have changed.
  if (CefRefPtr<CefView> parent = extensions_panel_->GetParentView())
    parent->InvalidateLayout();
}

// menu_has_focus_ follows the request even when menu_button_ is null, as it is with a Chrome
// toolbar.
void ViewsWindow::SetMenuFocusable(bool focusable) {
  if (!window_ || !with_controls_)
    return;
  if (menu_button_) {
    menu_button_->SetFocusable(focusable);
    if (focusable)
      menu_button_->RequestFocus();
  }
  menu_has_focus_ = focusable;
}

// This window is the delegate of its controls too, so their notifications also arrive here; only
// the browser view's matter.
void ViewsWindow::OnWindowChanged(CefRefPtr<CefView> view, bool added) {
  if (view->GetID() != kBrowserViewId)
    return;
  if (added) {
    if (with_controls_)
      AddControls();
    if (with_overlay_controls_) {
      overlay_controls_ = new ViewsOverlayControls(!with_standard_buttons_, use_bottom_controls_);
      CefRefPtr<CefView> location_bar = CreateLocationBar();
      overlay_controls_->Initialize(window_, CreateMenuButton(), location_bar,
                                    !location_bar->AsTextfield());
    }
    return;
  }
  // The controls may hold the browser view's Chrome toolbar, so they are taken down and the
  // references dropped when that view leaves the window. Clearing location_bar_ makes
  // CreateLocationBar() start afresh if the view is added again.
  if (overlay_controls_) {
    overlay_controls_->Destroy();
    overlay_controls_ = nullptr;
    location_bar_ = nullptr;
  } else if (use_bottom_controls_ && top_toolbar_) {
    if (window_)
      window_->RemoveChildView(top_toolbar_);
    top_toolbar_ = nullptr;
    location_bar_ = nullptr;
  }
}

void ViewsWindow::OnLayoutChanged(CefRefPtr<CefView> view, const CefRect& new_bounds) {
  // The overlay controls lie over the browser view, so they are updated whenever its layout
  // changes.
  if (view->GetID() == kBrowserViewId && overlay_controls_)
    overlay_controls_->UpdateControls();
}

void ViewsWindow::OnThemeChanged(CefRefPtr<CefView> view) {
  views_style::OnThemeChanged(view);
}

void ViewsWindow::OnFocus(CefRefPtr<CefView> view) {
  const int view_id = view->GetID();
  if (view_id != last_focused_view_)
    last_focused_view_ = view_id;
  // Once focus is on another view, the menu button stops being focusable until Alt is pressed
  // again.
  if (menu_has_focus_ && view_id != kMenuButtonId)
    SetMenuFocusable(false);
}

// An extension popup closes as soon as its page loses focus; other window types ignore this.
void ViewsWindow::OnBlur(CefRefPtr<CefView> view) {
  if (IsExtensionWindow() && view->GetID() == kBrowserViewId)
    Close(false);
}

void ViewsWindow::OnButtonPressed(CefRefPtr<CefButton> button) {
  CefRefPtr<CefBrowser> browser = browser_view_ ? browser_view_->GetBrowser() : nullptr;
  if (!browser)
    return;
  switch (button->GetID()) {
    case kBackButtonId:
      browser->GoBack();
      break;
    case kForwardButtonId:
      browser->GoForward();
      break;
    case kStopButtonId:
      browser->StopLoad();
      break;
    case kReloadButtonId:
      browser->Reload();
      break;
    default:
      break;
  }
}

void ViewsWindow::OnMenuButtonPressed(CefRefPtr<CefMenuButton> menu_button,
                                      const CefPoint& screen_point,
                                      CefRefPtr<CefMenuButtonPressedLock> button_pressed_lock) {
  const int id = menu_button->GetID();
  if (id >= kExtensionButtonFirstId && id <= kExtensionButtonLastId)
    OnExtensionButtonPressed(menu_button, button_pressed_lock);
  else
    ShowMainMenu(menu_button, screen_point);
}

// The caller has checked the id range, so the subtraction cannot go below zero. The index can
// still be too high if the list has shrunk since the button was made.
void ViewsWindow::OnExtensionButtonPressed(
    CefRefPtr<CefMenuButton> button,
    CefRefPtr<CefMenuButtonPressedLock> button_pressed_lock) {
  const size_t index = button->GetID() - kExtensionButtonFirstId;
  if (index >= extensions_.size()) {
    LOG(ERROR) << "Invalid extension index " << index;
    return;
  }
  // Stored before the window is requested, because the close callback may run at once. Holding the
  // lock keeps the button drawn as pressed.
  extension_button_pressed_lock_ = button_pressed_lock;
  delegate_->CreateExtensionWindow(
      extensions_[index].extension, button->GetBoundsInScreen(), window_,
      base::BindOnce(&ViewsWindow::OnExtensionWindowClosed, CefRefPtr<ViewsWindow>(this)));
}

void ViewsWindow::ShowMainMenu(CefRefPtr<CefMenuButton> menu_button, CefPoint point) {
  const CefRect button_bounds = menu_button->GetBoundsInScreen();
  if (with_overlay_controls_) {
    // Shifts the menu by almost the button's width, leftwards in left-to-right layouts and
    // rightwards in right-to-left ones: a button 40 wide gives 36.
    const int offset = button_bounds.width - 4;
    point.x += CefIsRTL() ? offset : -offset;
  }
  if (use_bottom_controls_) {
    CefRefPtr<CefDisplay> display = window_ ? window_->GetDisplay() : nullptr;
    if (display) {
      const CefRect work_area = display->GetWorkArea();
      // Estimates the menu's height as one button height per top-level item. With two items, a
      // button 30 high ending at 1050 and a work area ending at 1080, 60 exceeds the available 30,
      // so the point moves up by 22.
      const int available = (work_area.y + work_area.height) -
                            (button_bounds.y + button_bounds.height);
      if (static_cast<int>(menu_model_->GetCount()) * button_bounds.height > available)
        point.y -= button_bounds.height - 8;
    }
  }
  menu_button->ShowMenu(menu_model_, point,
                        with_overlay_controls_ ? CEF_MENU_ANCHOR_TOPLEFT
                                               : CEF_MENU_ANCHOR_TOPRIGHT);
}

void ViewsWindow::ExecuteCommand(CefRefPtr<CefMenuModel> menu_model,
                                 int command_id,
                                 cef_event_flags_t event_flags) {
  if (command_id == kExitCommand)
    delegate_->OnExit();
  else if (command_id >= kFirstTestCommand && command_id <= kLastTestCommand)
    delegate_->OnTest(command_id);
}

// The Exit accelerator takes the same delegate call as the menu item; other commands are reported
// as unhandled.
bool ViewsWindow::OnAccelerator(CefRefPtr<CefWindow> window, int command_id) {
  if (command_id != kExitCommand)
    return false;
  delegate_->OnExit();
  return true;
}

// Return loads the typed address in the main frame. The key counts as handled even when the field
// is empty or there is no browser yet.
bool ViewsWindow::OnKeyEvent(CefRefPtr<CefTextfield> textfield, const CefKeyEvent& event) {
  if (!window_ || !browser_view_ || !IsRawKeyDown(event, kReturnKey))
    return false;
  CefRefPtr<CefBrowser> browser = browser_view_->GetBrowser();
  const CefString url = textfield->GetText();
  if (browser && !url.empty())
    browser->GetMainFrame()->LoadURL(url);
  return true;
}

bool ViewsWindow::OnKeyEvent(CefRefPtr<CefWindow> window, const CefKeyEvent& event) {
  if (!window_)
    return false;
  if (IsExtensionWindow() && IsRawKeyDown(event, kEscapeKey)) {
    Close(false);
    return true;
  }
  if (!with_controls_ || !IsRawKeyDown(event, kAltKey))
    return false;
  // Read before the call below, which overwrites menu_has_focus_.
  const bool had_focus = menu_has_focus_;
  const int last_focused_view = last_focused_view_;
  SetMenuFocusable(!had_focus);
  if (had_focus && last_focused_view != 0) {
    if (CefRefPtr<CefView> view = window_->GetViewForID(last_focused_view))
      view->RequestFocus();
  }
  return true;
}

}  // namespace client
