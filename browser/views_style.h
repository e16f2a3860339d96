#ifndef BROWSER_VIEWS_STYLE_H_
#define BROWSER_VIEWS_STYLE_H_

#include <optional>

#include "include/cef_menu_model.h"
#include "include/views/cef_view.h"
#include "include/views/cef_window.h"

// The colours of the Views windows, derived from the main context's background colour once,
// on first use; without a background colour (0) nothing is changed anywhere. UI thread.
namespace client::views_style {

struct Colors {
  cef_color_t background;
  // Each of red, green and blue 75 nearer the middle; opaque.
  cef_color_t background_hover;
  // Red, green and blue inverted; opaque.
  cef_color_t text;
};

// The colours of `background` (ARGB); none for 0.
std::optional<Colors> ColorsFor(cef_color_t background);

// The window's theme colours.
void ApplyTo(CefRefPtr<CefWindow> window);
// The colours of every item of `menu_model` and of its submenus, each menu once.
void ApplyTo(CefRefPtr<CefMenuModel> menu_model);
// A label button's text colours, a text field's text colour.
void OnThemeChanged(CefRefPtr<CefView> view);

}  // namespace client::views_style

#endif  // BROWSER_VIEWS_STYLE_H_
