#ifndef CEF_INCLUDE_CEF_COLOR_IDS_H_
#define CEF_INCLUDE_CEF_COLOR_IDS_H_

// The theme colours of a Views window (CefWindow::SetThemeColor) by the ids this framework
// gives them. The window's background, its menus' and its text fields' colours are drawn;
// the toolbar and location-bar colours belong to the Chrome runtime's toolbar, which this
// framework does not have, so they are kept and draw nothing.
typedef enum {
  CEF_ColorPrimaryBackground = 197,
  CEF_ColorMenuBackground = 322,
  CEF_ColorMenuItemBackgroundHighlighted = 331,
  CEF_ColorMenuItemBackgroundSelected = 332,
  CEF_ColorMenuItemForeground = 333,
  CEF_ColorMenuItemForegroundHighlighted = 335,
  CEF_ColorMenuItemForegroundSelected = 337,
  CEF_ColorMenuSeparator = 338,
  CEF_ColorTextfieldBackground = 414,
  CEF_ColorTextfieldForeground = 429,
  CEF_ColorLocationBarBackground = 638,
  CEF_ColorLocationBarBackgroundHovered = 639,
  CEF_ColorOmniboxText = 794,
  CEF_ColorToolbar = 1163,
  CEF_ColorToolbarButtonIcon = 1168,
  CEF_ColorToolbarButtonText = 1174,
  CEF_ColorToolbarText = 1185,
} cef_color_id_t;

#endif  // CEF_INCLUDE_CEF_COLOR_IDS_H_
