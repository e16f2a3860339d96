// The context menu's test and theme submenus.

#include "browser/main_context.h"
#include "include/cef_request_context.h"
#include "shared/browser/client_handler.h"

namespace client {

namespace {

// The order matters: items are checked and commands decoded by their distance from the first of
// their run, and ExecuteTestMenu takes kThemeModeSystem to kThemeColorBlue as one range. New
// entries must not split a run.
enum TestMenuCommand {
  kContextMenuTest = MENU_ID_USER_FIRST + 7,
  kCheckItem,
  kRadioItem1,
  kRadioItem2,
  kRadioItem3,
  kTheme,
  kThemeModeSystem,
  kThemeModeLight,
  kThemeModeDark,
  kThemeColorDefault,
  kThemeColorRed,
  kThemeColorGreen,
  kThemeColorBlue,
  kThemeCustom,
};

// The theme colours by colour index: default (no user colour), red, green, blue.
constexpr cef_color_t kThemeColors[] = {0, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
// Must equal the number of kThemeMode items, as it bounds the mode in both methods below.
constexpr int kThemeModeCount = 3;

const char kCustomThemeUrl[] = "chrome://settings/manageProfile";

bool UseChromeRuntime() {
  MainContext* context = MainContext::Get();
  return context && context->UseChromeRuntime();
}

}  // namespace

void ClientHandler::BuildTestMenu(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefMenuModel> model) {
  // Set off from the items already there; an empty menu gets no leading separator.
  if (model->GetCount() > 0)
    model->AddSeparator();

  CefRefPtr<CefMenuModel> test_menu = model->AddSubMenu(kContextMenuTest, "Context Menu Test");
  test_menu->AddCheckItem(kCheckItem, "Check Item");
  // The last argument is the radio group: 0 here, 1 for the modes and 2 for the colours, so each
  // set keeps its own check mark.
  test_menu->AddRadioItem(kRadioItem1, "Radio Item 1", 0);
  test_menu->AddRadioItem(kRadioItem2, "Radio Item 2", 0);
  test_menu->AddRadioItem(kRadioItem3, "Radio Item 3", 0);
  if (test_menu_state_.check_item)
    test_menu->SetChecked(kCheckItem, true);
  // A stored radio_item of 2 gives kRadioItem1 + 2, which is kRadioItem3.
  test_menu->SetChecked(kRadioItem1 + test_menu_state_.radio_item, true);

  CefRefPtr<CefMenuModel> theme_menu = model->AddSubMenu(kTheme, "Theme");
  theme_menu->AddRadioItem(kThemeModeSystem, "System", 1);
  theme_menu->AddRadioItem(kThemeModeLight, "Light", 1);
  theme_menu->AddRadioItem(kThemeModeDark, "Dark", 1);
  theme_menu->AddSeparator();
  theme_menu->AddRadioItem(kThemeColorDefault, "Default", 2);
  theme_menu->AddRadioItem(kThemeColorRed, "Red", 2);
  theme_menu->AddRadioItem(kThemeColorGreen, "Green", 2);
  theme_menu->AddRadioItem(kThemeColorBlue, "Blue", 2);
  if (UseChromeRuntime()) {
    theme_menu->AddSeparator();
    theme_menu->AddItem(kThemeCustom, "Custom...");
  }

  // The current scheme is read back each time the menu is built and kept in test_menu_state_.
  // ExecuteTestMenu changes one of the two indexes and sends both, so the other has to be up to
  // date.
  CefRefPtr<CefRequestContext> context = browser->GetHost()->GetRequestContext();
  const int mode = context->GetChromeColorSchemeMode();
  if (mode >= 0 && mode < kThemeModeCount) {
    theme_menu->SetChecked(kThemeModeSystem + mode, true);
    test_menu_state_.theme_mode_index = mode;
  }
  // A colour of 0xFF00FF00 is found at index 2 and checks kThemeColorDefault + 2, the green item.
  // A colour outside the table checks none.
  const cef_color_t color = context->GetChromeColorSchemeColor();
  for (int index = 0; index < static_cast<int>(std::size(kThemeColors)); ++index) {
    if (kThemeColors[index] == color) {
      theme_menu->SetChecked(kThemeColorDefault + index, true);
      test_menu_state_.theme_color_index = index;
    }
  }
}

// Returns true when the command is one of this menu's, false to leave it to the caller.
bool ClientHandler::ExecuteTestMenu(CefRefPtr<CefBrowser> browser, int command_id) {
  if (command_id == kCheckItem) {
    test_menu_state_.check_item = !test_menu_state_.check_item;
    return true;
  }
  if (command_id >= kRadioItem1 && command_id <= kRadioItem3) {
    test_menu_state_.radio_item = command_id - kRadioItem1;
    return true;
  }
  if (command_id >= kThemeModeSystem && command_id <= kThemeColorBlue) {
    if (command_id <= kThemeModeDark)
      test_menu_state_.theme_mode_index = command_id - kThemeModeSystem;
    else
      test_menu_state_.theme_color_index = command_id - kThemeColorDefault;
    const int mode = test_menu_state_.theme_mode_index;
    const int color = test_menu_state_.theme_color_index;
    // Choosing Dark while the colour index is 1 sends mode 2 with 0xFFFF0000. Colour index 0, or
    // one outside the table, sends 0, and a mode outside 0 to 2 falls back to the tonal spot
    // variant.
    browser->GetHost()->GetRequestContext()->SetChromeColorScheme(
        mode >= 0 && mode < kThemeModeCount ? static_cast<cef_color_variant_t>(mode)
                                            : CEF_COLOR_VARIANT_TONAL_SPOT,
        color > 0 && color < static_cast<int>(std::size(kThemeColors)) ? kThemeColors[color]
                                                                        : 0);
    return true;
  }
  if (command_id == kThemeCustom) {
    browser->GetMainFrame()->LoadURL(kCustomThemeUrl);
    return true;
  }
  return false;
}

}  // namespace client
