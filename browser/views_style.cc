/*
 * Colours windows, menus and controls from a single background colour. ColorsFor does the
 * arithmetic, CurrentColors keeps its one result for the whole run, and both ApplyTo overloads and
 * OnThemeChanged read it from there and return when there is none.
 */
#include "browser/views_style.h"

#include <set>

#include "browser/main_context.h"
#include "include/cef_color_ids.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_textfield.h"

namespace client::views_style {

namespace {

// Each of red, green and blue of `color` changed by `change`; opaque.
cef_color_t MapChannels(cef_color_t color, int (*change)(int channel)) {
  // The alpha of `color` is dropped, so a translucent background still gives solid text and hover
  // colours.
  return CefColorSetARGB(255, change(CefColorGetR(color)), change(CefColorGetG(color)),
                         change(CefColorGetB(color)));
}

const std::optional<Colors>& CurrentColors() {
  // Fixed by the first call: if the main context does not exist by then, the result is none for
  // good. Nothing here may therefore be used before the context is set up.
  static const std::optional<Colors> colors =
      ColorsFor(MainContext::Get() ? MainContext::Get()->GetBackgroundColor() : 0);
  return colors;
}

void ApplyToMenu(CefRefPtr<CefMenuModel> menu_model, const Colors& colors,
                 std::set<CefMenuModel*>& visited) {
  // A menu reached again (a submenu holding one of its own menus) is done already.
  if (!menu_model || !visited.insert(menu_model.get()).second)
    return;
  // Index -1 sets the default for items without a colour of their own.
  menu_model->SetColorAt(-1, CEF_MENU_COLOR_TEXT, colors.text);
  menu_model->SetColorAt(-1, CEF_MENU_COLOR_TEXT_HOVERED, colors.text);
  // The hover colour makes accelerators fainter than the labels. Under the pointer that colour is
  // the background, so the next line switches them to the text colour to stay readable.
  menu_model->SetColorAt(-1, CEF_MENU_COLOR_TEXT_ACCELERATOR, colors.background_hover);
  menu_model->SetColorAt(-1, CEF_MENU_COLOR_TEXT_ACCELERATOR_HOVERED, colors.text);
  menu_model->SetColorAt(-1, CEF_MENU_COLOR_BACKGROUND, colors.background);
  menu_model->SetColorAt(-1, CEF_MENU_COLOR_BACKGROUND_HOVERED, colors.background_hover);
  for (size_t i = 0; i < menu_model->GetCount(); ++i) {
    if (menu_model->GetTypeAt(i) == MENUITEMTYPE_SUBMENU)
      ApplyToMenu(menu_model->GetSubMenuAt(i), colors, visited);
  }
}

}  // namespace

std::optional<Colors> ColorsFor(cef_color_t background) {
  // Only the value 0 means no colour; opaque black, 0xFF000000, has its alpha set and gets
  // colours.
  if (background == 0)
    return std::nullopt;
  return Colors{background,
                MapChannels(background, [](int c) { return c >= 127 ? c - 75 : c + 75; }),
                MapChannels(background, [](int c) { return 255 - c; })};
}

// Only sets the colours; a caller that wants existing views to take them up has to call
// ThemeChanged afterwards, as ViewsWindow::OnWindowCreated does.
void ApplyTo(CefRefPtr<CefWindow> window) {
  const std::optional<Colors>& colors = CurrentColors();
  if (!colors)
    return;
  const struct {
    cef_color_id_t id;
    cef_color_t color;
  } theme[] = {
      {CEF_ColorPrimaryBackground, colors->background},
      {CEF_ColorMenuBackground, colors->background},
      {CEF_ColorMenuItemBackgroundHighlighted, colors->background_hover},
      {CEF_ColorMenuItemBackgroundSelected, colors->background_hover},
      {CEF_ColorMenuSeparator, colors->text},
      {CEF_ColorMenuItemForeground, colors->text},
      {CEF_ColorMenuItemForegroundHighlighted, colors->text},
      {CEF_ColorMenuItemForegroundSelected, colors->text},
      {CEF_ColorTextfieldBackground, colors->background},
      {CEF_ColorTextfieldForeground, colors->text},
      {CEF_ColorToolbar, colors->background},
      {CEF_ColorToolbarText, colors->text},
      {CEF_ColorToolbarButtonIcon, colors->text},
      {CEF_ColorToolbarButtonText, colors->text},
      {CEF_ColorLocationBarBackground, colors->background},
      {CEF_ColorLocationBarBackgroundHovered, colors->background_hover},
      {CEF_ColorOmniboxText, colors->text},
  };
  for (const auto& [id, color] : theme)
    window->SetThemeColor(id, color);
}

void ApplyTo(CefRefPtr<CefMenuModel> menu_model) {
  // Lives for one call, so a menu passed in again later is coloured again.
  std::set<CefMenuModel*> visited;
  if (const std::optional<Colors>& colors = CurrentColors())
    ApplyToMenu(menu_model, *colors, visited);
}

void OnThemeChanged(CefRefPtr<CefView> view) {
  const std::optional<Colors>& colors = CurrentColors();
  if (!colors)
    return;
  if (CefRefPtr<CefButton> button = view->AsButton()) {
    if (CefRefPtr<CefLabelButton> label_button = button->AsLabelButton()) {
      label_button->SetEnabledTextColors(colors->text);
      // Disabled labels take the hover colour, which stands out less from the background than the
      // text does.
      label_button->SetTextColor(CEF_BUTTON_STATE_DISABLED, colors->background_hover);
    }
  } else if (CefRefPtr<CefTextfield> textfield = view->AsTextfield()) {
    textfield->SetTextColor(colors->text);
  }
}

}  // namespace client::views_style
