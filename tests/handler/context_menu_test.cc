/*
 * Opens menus and sends commands to the handler, then compares whole menus as lists of text lines.
 * OpenMenu starts from a fresh one-item menu each time, so differences between two menus come from
 * the handler's own toggles or from the faked request context and page that the fixture installs.
 * Choose sends a command without any menu being open and returns whether the handler consumed it.
 * The later tests cover the Chrome runtime, where the framework's items and commands are filtered
 * by lists of allowed ids.
 */
#include <string>
#include <vector>

#include "browser/main_context_impl.h"
#include "handler/handler_fixture.h"
#include "include/cef_menu_model.h"

namespace handler_test {
namespace {

using testing::_;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::Return;

// One line per item: "-" for a separator, else the command id and the label, "[x]" before a
// checked item, and the items of a submenu indented under it.
void Describe(CefRefPtr<CefMenuModel> model, const std::string& indent,
              std::vector<std::string>& lines) {
  for (size_t i = 0; i < model->GetCount(); ++i) {
    if (model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR) {
      lines.push_back(indent + "-");
      continue;
    }
    lines.push_back(indent + (model->IsCheckedAt(i) ? "[x] " : "") +
                    std::to_string(model->GetCommandIdAt(i)) + " " +
                    model->GetLabelAt(i).ToString());
    // Items that open no submenu give null here. A submenu's lines follow its own heading, two
    // spaces further in at each level.
    if (CefRefPtr<CefMenuModel> submenu = model->GetSubMenuAt(i))
      Describe(submenu, indent + "  ", lines);
  }
}

std::vector<std::string> Describe(CefRefPtr<CefMenuModel> model) {
  std::vector<std::string> lines;
  Describe(model, "", lines);
  return lines;
}

// The two test submenus as the first menu shows them, with the Chrome runtime's item or not.
std::vector<std::string> TestSubmenus(bool chrome_runtime) {
  // These are 14 lines, five for the first submenu and nine for the theme; tests below rely on
  // that when they cut them off the end of a menu.
  std::vector<std::string> lines = {
      "26507 Context Menu Test", "  [x] 26508 Check Item", "  [x] 26509 Radio Item 1",
      "  26510 Radio Item 2",    "  26511 Radio Item 3",   "26512 Theme",
      "  [x] 26513 System",      "  26514 Light",          "  26515 Dark",
      "  -",                     "  [x] 26516 Default",    "  26517 Red",
      "  26518 Green",           "  26519 Blue"};
  if (chrome_runtime)
    lines.insert(lines.end(), {"  -", "  26520 Custom..."});
  return lines;
}

// Lets the right mouse button through and gives the browser a fake request context, which records
// the colour schemes set on it and holds the mode and colour that the theme submenu reads.
class ContextMenuTest : public HandlerTest {
 protected:
  ContextMenuTest() {
    ON_CALL(*wired_.host, GetRequestContext()).WillByDefault(Return(context_));
    config().setSecurity("AllowMouseRightClick", true);
  }

  // A menu holding what the framework put there before the handler.
  static CefRefPtr<CefMenuModel> EngineMenu() {
    CefRefPtr<CefMenuModel> model = CefMenuModel::CreateMenuModel(nullptr);
    model->AddItem(100, "&Back");
    return model;
  }

  // The menu the handler leaves for a click on a page.
  std::vector<std::string> OpenMenu(int type_flags = CM_TYPEFLAG_PAGE) {
    CefRefPtr<CefMenuModel> model = EngineMenu();
    handler_->OnBeforeContextMenu(wired_.browser, wired_.main_frame,
                                  new FakeContextMenuParams(type_flags), model);
    return Describe(model);
  }

  bool Choose(int command_id) {
    return handler_->OnContextMenuCommand(wired_.browser, wired_.main_frame,
                                          new FakeContextMenuParams(CM_TYPEFLAG_PAGE),
                                          command_id, EVENTFLAG_NONE);
  }

  // Makes the browser show a page that came over `secure` TLS.
  void ShowPage(bool secure) {
    // A later call overrides an earlier one. The address is the same in both cases, so only the
    // TLS state can decide whether the SSL item appears.
    CefRefPtr<FakeSSLStatus> status = new FakeSSLStatus();
    status->secure = secure;
    ON_CALL(*wired_.host, GetVisibleNavigationEntry())
        .WillByDefault(Return(new FakeNavigationEntry("https://engine.test/app/", status)));
  }

  CefRefPtr<FakeRequestContext> context_ = new FakeRequestContext();
};

TEST_F(ContextMenuTest, WithoutThePermissionTheMenuIsEmptyAndNoCommandActs) {
  config().setSecurity("AllowMouseRightClick", false);
  MakeHandler();
  // A secure page gives 26503 something to show, so its silence comes from the permission and not
  // from a lack of data.
  ShowPage(true);
  EXPECT_CALL(delegate_, OnBeforeContextMenu(_)).Times(0);
  EXPECT_CALL(*wired_.host, ExecuteDevToolsMethod(_, _, _)).Times(0);
  EXPECT_CALL(*wired_.host, CloseDevTools()).Times(0);
  EXPECT_CALL(*wired_.main_frame, LoadURL(_)).Times(0);

  EXPECT_THAT(OpenMenu(), IsEmpty());
  // The list mixes the handler's own ids with 100, the framework's item. All must be consumed, for
  // a false would let the framework act.
  for (int command_id : {26500, 26501, 26503, 26504, 26505, 26506, 26508, 26517, 26520, 100}) {
    SCOPED_TRACE(command_id);
    EXPECT_TRUE(Choose(command_id));
  }
  EXPECT_TRUE(context_->schemes_set.empty());
  // 26504 was among the commands sent; had it flipped its toggle, this would return true.
  EXPECT_FALSE(handler_->OnCursorChange(wired_.browser, nullptr, CT_POINTER, {}));
}

TEST_F(ContextMenuTest, PageMenuHoldsTheDiagnosticsAndTestSubmenus) {
  SetSwitches({"offline"});
  MakeHandler();
  ShowPage(false);
  EXPECT_CALL(delegate_, OnBeforeContextMenu(_)).Times(2);

  // With the page not secure, 26503 is absent. Media handling starts out checked without any
  // switch, while offline is checked because of the switch set above.
  std::vector<std::string> expected = {"100 &Back",
                                       "-",
                                       "26500 &Show DevTools",
                                       "26501 Close DevTools",
                                       "-",
                                       "26502 Inspect Element",
                                       "-",
                                       "26504 Cursor change disabled",
                                       "-",
                                       "[x] 26505 Media handling disabled",
                                       "-",
                                       "[x] 26506 Offline mode",
                                       "-"};
  const std::vector<std::string> submenus = TestSubmenus(false);
  expected.insert(expected.end(), submenus.begin(), submenus.end());
  EXPECT_THAT(OpenMenu(), ElementsAreArray(expected));
  // A frame's menu gets the same items.
  EXPECT_THAT(OpenMenu(CM_TYPEFLAG_FRAME | CM_TYPEFLAG_LINK), ElementsAreArray(expected));
}

TEST_F(ContextMenuTest, SecurePagesOfferTheSSLInformation) {
  MakeHandler();
  ShowPage(true);
  const std::vector<std::string> menu = OpenMenu();
  // Guards the slice below. Entries 0 to 4 are the framework's item, a separator, the two DevTools
  // items and a separator, so 26503 lands at 7.
  ASSERT_GE(menu.size(), 8u);
  EXPECT_THAT(std::vector<std::string>(menu.begin() + 5, menu.begin() + 8),
              ElementsAreArray({"26502 Inspect Element", "-", "26503 Show SSL information"}));
}

TEST_F(ContextMenuTest, MenusOnNeitherPageNorFrameGetNothingButTheDelegateIsTold) {
  MakeHandler();
  EXPECT_CALL(delegate_, OnBeforeContextMenu(_));
  EXPECT_THAT(OpenMenu(CM_TYPEFLAG_EDITABLE | CM_TYPEFLAG_SELECTION),
              ElementsAreArray({"100 &Back"}));
}

TEST_F(ContextMenuTest, TogglesFollowTheirCommands) {
  MakeHandler();
  // Expected once, from 26501. The two commands after it are only checked for being consumed.
  EXPECT_CALL(*wired_.host, CloseDevTools());
  EXPECT_TRUE(Choose(26501));
  EXPECT_TRUE(Choose(26500));
  EXPECT_TRUE(Choose(26502));

  EXPECT_TRUE(Choose(26504));
  EXPECT_TRUE(handler_->OnCursorChange(wired_.browser, nullptr, CT_POINTER, {}));
  // Media handling starts as disabled, so this one choice turns it on and the request below is
  // granted by the handler.
  EXPECT_TRUE(Choose(26505));
  uint32_t granted = 0;
  // Writes the granted permissions into the test's variable. Cancel does nothing, so a refusal
  // leaves 0 there and fails the check after the request.
  class Answer : public CefMediaAccessCallback {
   public:
    explicit Answer(uint32_t* granted) : granted_(granted) {}
    void Continue(uint32_t allowed_permissions) override { *granted_ = allowed_permissions; }
    void Cancel() override {}

   private:
    uint32_t* const granted_;
    IMPLEMENT_REFCOUNTING(Answer);
  };
  handler_->OnRequestMediaAccessPermission(wired_.browser, wired_.main_frame,
                                           "https://engine.test",
                                           CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE,
                                           new Answer(&granted));
  EXPECT_EQ(granted, static_cast<uint32_t>(CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE));

  std::vector<bool> offline_states;
  EXPECT_CALL(*wired_.host, ExecuteDevToolsMethod(0, CefString("Network.emulateNetworkConditions"),
                                                   _))
      .Times(2)
      .WillRepeatedly([&](int, const CefString&, CefRefPtr<CefDictionaryValue> params) {
        offline_states.push_back(params->GetBool("offline"));
        return 1;
      });
  EXPECT_TRUE(Choose(26506));
  EXPECT_TRUE(Choose(26506));
  EXPECT_EQ(offline_states, (std::vector<bool>{true, false}));

  const std::vector<std::string> menu = OpenMenu();
  // No SSL item is listed, so with separators between them the three toggles sit at 7, 9 and 11.
  EXPECT_EQ(menu[7], "[x] 26504 Cursor change disabled");
  EXPECT_EQ(menu[9], "26505 Media handling disabled");
  EXPECT_EQ(menu[11], "26506 Offline mode");
  // Ids of neither the menu nor its submenus are left to the framework.
  EXPECT_FALSE(Choose(100));
  EXPECT_FALSE(Choose(26507));
  EXPECT_FALSE(Choose(26512));
}

TEST_F(ContextMenuTest, TestSubmenusKeepTheirChoicesAndReadTheThemeBack) {
  MakeHandler();
  // Red before any mode was chosen or read keeps the mode: the variant that only applies the
  // colour.
  EXPECT_TRUE(Choose(26517));
  EXPECT_TRUE(Choose(26515));
  EXPECT_TRUE(Choose(26516));
  // Each choice changes one half of the scheme and carries the other over: red first, then dark
  // with red kept, then colour 0 with dark kept.
  EXPECT_THAT(context_->schemes_set,
              ElementsAreArray({std::pair{CEF_COLOR_VARIANT_TONAL_SPOT, cef_color_t{0xFFFF0000}},
                                std::pair{CEF_COLOR_VARIANT_DARK, cef_color_t{0xFFFF0000}},
                                std::pair{CEF_COLOR_VARIANT_DARK, cef_color_t{0}}}));

  // Radio items exclude each other, so 26511 takes the mark from 26509. The check item starts out
  // checked, and the next choice clears it.
  EXPECT_TRUE(Choose(26511));
  EXPECT_TRUE(Choose(26508));
  std::vector<std::string> menu = OpenMenu();
  std::vector<std::string> submenus(menu.end() - 14, menu.end());
  EXPECT_EQ(submenus[1], "  26508 Check Item");
  EXPECT_EQ(submenus[2], "  26509 Radio Item 1");
  EXPECT_EQ(submenus[4], "  [x] 26511 Radio Item 3");

  // What the context holds is what the menu checks, and what the next choice starts from.
  context_->mode = CEF_COLOR_VARIANT_LIGHT;
  // Set directly on the fake, so the next menu can only be right if the handler reads the context
  // when it opens one.
  context_->color = 0xFF0000FF;
  menu = OpenMenu();
  submenus.assign(menu.end() - 14, menu.end());
  EXPECT_THAT(std::vector<std::string>(submenus.begin() + 6, submenus.end()),
              ElementsAreArray({"  26513 System", "  [x] 26514 Light", "  26515 Dark", "  -",
                                "  26516 Default", "  26517 Red", "  26518 Green",
                                "  [x] 26519 Blue"}));
  // Green goes with light, taken from the context, although dark was the last mode chosen through
  // the menu.
  EXPECT_TRUE(Choose(26518));
  EXPECT_EQ(context_->schemes_set.back(),
            (std::pair{CEF_COLOR_VARIANT_LIGHT, cef_color_t{0xFF00FF00}}));
  // A colour no item names checks nothing.
  context_->color = 0xFF123456;
  // The mode is still light and keeps its mark, so only the last four lines, the colours, are
  // searched.
  menu = OpenMenu();
  for (const std::string& line : std::vector<std::string>(menu.end() - 4, menu.end()))
    EXPECT_EQ(line.find("[x]"), std::string::npos) << line;
}

// The Chrome runtime, with the handler's main context.
class ChromeRuntimeMenuTest : public ContextMenuTest {
 protected:
  static CefRefPtr<CefCommandLine> ChromeRuntimeCommandLine() {
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    command_line->AppendSwitch("enable-chrome-runtime");
    return command_line;
  }

  client::MainContextImpl context_impl_{ChromeRuntimeCommandLine(), true};
};

TEST_F(ChromeRuntimeMenuTest, ChromiumItemsOutsideTheAllowedIdsGoBeforeTheDiagnostics) {
  MakeHandler();
  // The menu gathers the filter's cases: doubled separators, an outside id between allowed ones, a
  // submenu left with nothing, one left with a single item, and an id that only the application
  // menu allows.
  CefRefPtr<CefMenuModel> model = CefMenuModel::CreateMenuModel(nullptr);
  model->AddSeparator();
  model->AddSeparator();
  model->AddItem(33000, "Back");
  model->AddItem(46999, "outside");
  model->AddSeparator();
  model->AddSeparator();
  model->AddItem(47000, "first of a range");
  CefRefPtr<CefMenuModel> emptied = model->AddSubMenu(41000, "emptied");
  emptied->AddItem(48001, "outside");
  emptied->AddSeparator();
  CefRefPtr<CefMenuModel> kept = model->AddSubMenu(41001, "kept");
  kept->AddItem(50000, "last of a range");
  kept->AddItem(50158, "outside");
  model->AddItem(50157, "last of a list");
  model->AddSeparator();
  model->AddItem(34001, "app menu only");
  model->AddSeparator();
  ShowPage(true);

  handler_->OnBeforeContextMenu(wired_.browser, wired_.main_frame,
                                new FakeContextMenuParams(CM_TYPEFLAG_PAGE), model);

  // Separators that meet once items are gone are merged: the pair at the start becomes one, and
  // those around 34001 leave one before the diagnostics. Submenu 41000 vanishes with its last
  // item, while 41001 stays for 50000. Inspect Element and the cursor and media toggles are not
  // offered under this runtime.
  std::vector<std::string> expected = {"-",
                                       "33000 Back",
                                       "-",
                                       "47000 first of a range",
                                       "41001 kept",
                                       "  50000 last of a range",
                                       "50157 last of a list",
                                       "-",
                                       "26500 &Show DevTools",
                                       "26501 Close DevTools",
                                       "-",
                                       "26503 Show SSL information",
                                       "-",
                                       "26506 Offline mode",
                                       "-"};
  const std::vector<std::string> submenus = TestSubmenus(true);
  expected.insert(expected.end(), submenus.begin(), submenus.end());
  EXPECT_THAT(Describe(model), ElementsAreArray(expected));

  EXPECT_CALL(*wired_.main_frame, LoadURL(CefString("chrome://settings/manageProfile")));
  EXPECT_TRUE(Choose(26520));
}

TEST_F(ChromeRuntimeMenuTest, WithControlsChromiumItemsStay) {
  MakeHandler(true);
  CefRefPtr<CefMenuModel> model = CefMenuModel::CreateMenuModel(nullptr);
  model->AddItem(46999, "outside");
  // A click on neither page nor frame adds no diagnostics, so the menu could differ only through
  // the filter.
  handler_->OnBeforeContextMenu(wired_.browser, wired_.main_frame,
                                new FakeContextMenuParams(CM_TYPEFLAG_NONE), model);
  EXPECT_THAT(Describe(model), ElementsAreArray({"46999 outside"}));
}

// The two flags are independent: 35003 has both, 34000 only the first, 33000 only the second and
// 34002 neither.
struct CommandCase {
  int command_id;
  bool app_menu;      // one of the application menu's allowed ids
  bool context_menu;  // one of the context menu's allowed ids
};

// Allowed ids stand next to refused neighbours, so a bound that is off by one shows up: 47000 and
// 48000 pass, while 46999 and 48001 do not.
const CommandCase kCommandCases[] = {
    {33000, false, true}, {33002, false, true}, {33006, false, true}, {33007, false, true}, {33003, false, false}, {33009, false, true},
    {34000, true, false}, {34001, true, false}, {34002, false, false},    {34029, false, false},
    {34030, true, false}, {34031, true, false}, {34032, false, false},    {35003, true, true},
    {36001, true, false}, {36002, false, false}, {36003, true, false},    {38003, true, false},
    {38004, false, false}, {40003, false, false}, {40004, true, false},   {40266, true, false},
    {40267, false, false}, {46999, false, false}, {47000, false, true},   {48000, false, true},
    {48001, false, false}, {48999, false, false}, {49000, false, true},   {50000, false, true},
    {50001, false, false}, {50149, false, false}, {50150, false, true},   {50157, false, true},
    {50158, false, false},
};

TEST_F(ContextMenuTest, ChromeCommandsPassTheAllowedIdsAsTheWindowAndTheSwitchSay) {
  // The order matters: the switch is read when a handler is built, so the first two go on without
  // the filter after it is set. The argument says whether the window has controls.
  CefRefPtr<client::ClientHandlerStd> with_controls = MakeHandler(true);
  CefRefPtr<client::ClientHandlerStd> without_controls = MakeHandler(false);
  SetSwitches({"filter-chrome-commands"});
  CefRefPtr<client::ClientHandlerStd> filtered = MakeHandler(true);
  for (const CommandCase& c : kCommandCases) {
    SCOPED_TRACE(c.command_id);
    // An id passes if either list has it, since OnChromeCommand is not told which menu a command
    // came from.
    const bool allowed = c.app_menu || c.context_menu;
    EXPECT_EQ(filtered->OnChromeCommand(wired_.browser, c.command_id, CEF_WOD_NEW_WINDOW),
              !allowed);
    EXPECT_EQ(filtered->OnChromeCommand(wired_.browser, c.command_id, CEF_WOD_CURRENT_TAB),
              !allowed);
    EXPECT_EQ(filtered->IsChromeAppMenuItemVisible(wired_.browser, c.command_id), c.app_menu);
    EXPECT_EQ(without_controls->OnChromeCommand(wired_.browser, c.command_id,
                                                CEF_WOD_CURRENT_TAB),
              !allowed);
    // Without controls a new foreground tab is refused even for an allowed id, whereas the
    // filtered handler lets an allowed id open a new window.
    EXPECT_TRUE(without_controls->OnChromeCommand(wired_.browser, c.command_id,
                                                  CEF_WOD_NEW_FOREGROUND_TAB));
    // Only the switch hides application menu items; a window without controls still reports all of
    // these visible.
    EXPECT_TRUE(without_controls->IsChromeAppMenuItemVisible(wired_.browser, c.command_id));
    EXPECT_FALSE(with_controls->OnChromeCommand(wired_.browser, c.command_id,
                                                CEF_WOD_NEW_WINDOW));
  }
  // The application menu's list has exactly its 23 ids.
  std::vector<int> visible;
  // The scan goes beyond the table to find ids that are allowed between its samples.
  for (int id = 30000; id <= 51000; ++id) {
    if (filtered->IsChromeAppMenuItemVisible(wired_.browser, id))
      visible.push_back(id);
  }
  EXPECT_THAT(visible, ElementsAreArray({34000, 34001, 34030, 34031, 35003, 36000, 36001, 36003,
                                         36004, 37000, 37001, 37002, 38000, 38001, 38002, 38003,
                                         40004, 40006, 40013, 40015, 40022, 40249, 40266}));
  // Counting in plain integers covers each value from the first enumerator to the last, so the
  // filter's two exceptions, 4 and 23, are the only icons left visible.
  for (int icon = CEF_CPAIT_BOOKMARK_STAR; icon <= CEF_CPAIT_ZOOM; ++icon) {
    const auto type = static_cast<cef_chrome_page_action_icon_type_t>(icon);
    EXPECT_EQ(filtered->IsChromePageActionIconVisible(type), icon == 4 || icon == 23) << icon;
    EXPECT_TRUE(with_controls->IsChromePageActionIconVisible(type)) << icon;
  }
  // Unlike the icons, toolbar buttons have no exception under the filter.
  for (int button = CEF_CTBT_CAST; button <= CEF_CTBT_SIDE_PANEL; ++button) {
    const auto type = static_cast<cef_chrome_toolbar_button_type_t>(button);
    EXPECT_FALSE(filtered->IsChromeToolbarButtonVisible(type)) << button;
    EXPECT_TRUE(without_controls->IsChromeToolbarButtonVisible(type)) << button;
  }
}

}  // namespace
}  // namespace handler_test
