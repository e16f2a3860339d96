/*
 * Floats a window's buttons, menu button and location bar above its content, each in an overlay
 * with its own controller. Initialize creates them; the first two dock to a corner, while the
 * location bar is placed by UpdateControls. Button presses come back by view id and act on the
 * window, and the maximize label is then brought in line with the window's real state. Before
 * Initialize and after Destroy there is no window_, and updates and presses do nothing.
 */
#include "browser/views_overlay_controls.h"

#include <algorithm>

#include "browser/views_style.h"
#include "include/views/cef_label_button.h"

namespace client {

namespace {

constexpr int kInsets = 4;
constexpr int kLocationBarMargin = 100;
// Below this width the window shows no location bar.
constexpr int kMinimumLocationBarWindowWidth = 400;
// White at 80 percent opacity (0xCC is 204 of 255), so the page shows through a little.
constexpr cef_color_t kOverlayBackground = 0xCCFFFFFF;

const char* LabelOf(ViewsOverlayControls::Command command, bool maximized) {
  switch (command) {
    case ViewsOverlayControls::Command::kMinimize:
      return "-";
    case ViewsOverlayControls::Command::kMaximize:
      return maximized ? "O" : "o";
    case ViewsOverlayControls::Command::kClose:
      return "X";
  }
  return "";
}

// The insets of the overlays: away from the top or the bottom edge and from both sides.
CefInsets InsetsFor(bool use_bottom_controls) {
  // The order is top, left, bottom, right; the side facing the page gets 0.
  return use_bottom_controls ? CefInsets(0, kInsets, kInsets, kInsets)
                             : CefInsets(kInsets, kInsets, 0, kInsets);
}

}  // namespace

ViewsOverlayControls::ViewsOverlayControls(bool with_window_buttons, bool use_bottom_controls)
    : with_window_buttons_(with_window_buttons), use_bottom_controls_(use_bottom_controls) {}

void ViewsOverlayControls::Initialize(CefRefPtr<CefWindow> window,
                                      CefRefPtr<CefMenuButton> menu_button,
                                      CefRefPtr<CefView> location_bar,
                                      bool is_chrome_toolbar) {
  window_ = window;
  // Read before the buttons are made, because CreateButton picks the maximize label from it.
  window_maximized_ = window->IsMaximized();
  const CefInsets insets = InsetsFor(use_bottom_controls_);

  if (with_window_buttons_) {
    panel_ = CefPanel::CreatePanel(this);
    CefBoxLayoutSettings settings;
    settings.horizontal = true;
    panel_->SetToBoxLayout(settings);
    // The horizontal layout places children in the order added, so close is leftmost.
    for (Command command : {Command::kClose, Command::kMaximize, Command::kMinimize})
      panel_->AddChildView(CreateButton(command));
    // The last argument keeps the window buttons from taking activation; the menu button's overlay
    // below may take it.
    panel_controller_ = window->AddOverlayView(
        panel_, use_bottom_controls_ ? CEF_DOCKING_MODE_BOTTOM_LEFT : CEF_DOCKING_MODE_TOP_LEFT,
        false);
    panel_controller_->SetInsets(insets);
    panel_controller_->SetVisible(true);
  }

  menu_button->SetBackgroundColor(kOverlayBackground);
  menu_controller_ = window->AddOverlayView(
      menu_button,
      use_bottom_controls_ ? CEF_DOCKING_MODE_BOTTOM_RIGHT : CEF_DOCKING_MODE_TOP_RIGHT, true);
  menu_controller_->SetInsets(insets);
  menu_controller_->SetVisible(true);

  location_bar_ = location_bar;
  is_chrome_toolbar_ = is_chrome_toolbar;
  location_bar_->SetBackgroundColor(is_chrome_toolbar ? 0 : kOverlayBackground);
  // Not made visible yet: it has no bounds until UpdateControls sets them.
  location_controller_ = window->AddOverlayView(location_bar_, CEF_DOCKING_MODE_CUSTOM, false);
}

CefRefPtr<CefLabelButton> ViewsOverlayControls::CreateButton(Command command) {
  CefRefPtr<CefLabelButton> button =
      CefLabelButton::CreateLabelButton(this, LabelOf(command, window_maximized_));
  // OnButtonPressed and MaybeUpdateMaximizeButton recognize the button by this id alone.
  button->SetID(static_cast<int>(command));
  button->SetInkDropEnabled(true);
  // A click must not take keyboard focus from the page.
  button->SetFocusable(false);
  return button;
}

void ViewsOverlayControls::UpdateControls() {
  // location_controller_ is the last thing Initialize sets, so once it exists the menu controller
  // and location bar used below exist too. A layout that comes in midway is ignored.
  if (!window_ || !location_controller_)
    return;
  const CefRect window = window_->GetBounds();
  int height = menu_controller_->GetBounds().height;
  // The Chrome toolbar may need more height than the menu button, and would be cut off at the
  // button's height.
  if (is_chrome_toolbar_)
    height = std::max(height, location_bar_->GetPreferredSize().height);
  // In a window of 800 by 600 with a height of 30, the bar is 600 wide at x 100, and at y 566 with
  // bottom controls or y 4 otherwise.
  const CefRect bounds(kLocationBarMargin,
                       use_bottom_controls_ ? window.height - height - kInsets : kInsets,
                       window.width - 2 * kLocationBarMargin, height);
  if (window.width >= kMinimumLocationBarWindowWidth) {
    location_bar_->SetSize(CefSize(bounds.width, bounds.height));
    location_controller_->SetBounds(bounds);
    location_controller_->SetVisible(true);
  } else {
    location_controller_->SetVisible(false);
  }
  MaybeUpdateMaximizeButton();
}

void ViewsOverlayControls::UpdateDraggableRegions(
    std::vector<CefDraggableRegion>& window_regions) {
  for (const CefRefPtr<CefOverlayController>& controller :
       {panel_controller_, menu_controller_, location_controller_}) {
    // The panel's controller is null without window buttons, and a hidden location bar must not
    // block dragging where it would be.
    if (controller && controller->IsVisible())
      window_regions.emplace_back(controller->GetBounds(), false);
  }
}

void ViewsOverlayControls::Destroy() {
  // Cleared first, so that a press or layout arriving while the overlays go finds no window and
  // returns.
  window_ = nullptr;
  panel_ = nullptr;
  if (panel_controller_) {
    panel_controller_->Destroy();
    panel_controller_ = nullptr;
  }
  if (menu_controller_) {
    menu_controller_->Destroy();
    menu_controller_ = nullptr;
  }
  location_bar_ = nullptr;
  if (location_controller_) {
    location_controller_->Destroy();
    location_controller_ = nullptr;
  }
}

void ViewsOverlayControls::OnButtonPressed(CefRefPtr<CefButton> button) {
  if (!window_)
    return;
  switch (static_cast<Command>(button->GetID())) {
    case Command::kMinimize:
      window_->Minimize();
      break;
    case Command::kMaximize:
      // Asks the window itself, since window_maximized_ lags behind until the next update.
      if (window_->IsMaximized())
        window_->Restore();
      else
        window_->Maximize();
      break;
    case Command::kClose:
      window_->Close();
      // The button may go away with its window, so it is not touched again.
      return;
  }
  // The window has moved away from under the pointer, which can leave the button looking hovered.
  // Setting the state and switching the ink drop off and on clears that.
  button->SetState(CEF_BUTTON_STATE_NORMAL);
  button->SetInkDropEnabled(false);
  button->SetInkDropEnabled(true);
  if (button->GetID() == static_cast<int>(Command::kMaximize))
    MaybeUpdateMaximizeButton();
}

void ViewsOverlayControls::OnThemeChanged(CefRefPtr<CefView> view) {
  views_style::OnThemeChanged(view);
}

void ViewsOverlayControls::MaybeUpdateMaximizeButton() {
  // Goes on only when the stored state differs from the window's, which is why flipping it below
  // is enough.
  if (!with_window_buttons_ || !window_ || window_->IsMaximized() == window_maximized_)
    return;
  window_maximized_ = !window_maximized_;
  // Found by its id: the panel's order of children is no promise.
  CefRefPtr<CefView> view = panel_->GetViewForID(static_cast<int>(Command::kMaximize));
  CefRefPtr<CefButton> button = view ? view->AsButton() : nullptr;
  CefRefPtr<CefLabelButton> maximize = button ? button->AsLabelButton() : nullptr;
  if (!maximize)
    return;
  maximize->SetText(LabelOf(Command::kMaximize, window_maximized_));
  // The new label may have another width, so the overlay is fitted to the panel again.
  panel_controller_->SizeToPreferredSize();
}

}  // namespace client
