// The Views toolkit on real windows of the platform, through the framework's API.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/cef_menu_model.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/views/cef_label_button.h"
#include "include/views/cef_menu_button.h"
#include "include/views/cef_textfield.h"
#include "platform/screen.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "views/views_test_support.h"

namespace views_test {
namespace {

// Drives layouts, overlays, keys, focus, closing and menus in real windows and checks bounds,
// recorded events and captured pixels. A test passes Open a function that adds the views; the
// delegate runs it once the window is created and then shows the window. Open waits until the
// window is visible and active, so that input sent afterwards reaches it. Input and pixels go
// through the platform window, while the delegates' lists tell what the views heard.
constexpr cef_color_t kRed = 0xFFC81E28;
constexpr cef_color_t kBlue = 0xFF1E28C8;

void PrintTo(const CefRect& rect, std::ostream* os) {
  *os << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

class ToolkitTest : public testing::Test {
 protected:
  // Opens a 300 x 100 frameless window and waits until it shows and is active.
  CefRefPtr<CefWindow> Open(std::function<void(CefRefPtr<CefWindow>)> fill) {
    delegate_->on_created = [fill](CefRefPtr<CefWindow> window) {
      fill(window);
      window->Show();
    };
    CefRefPtr<CefWindow> window = delegate_->Open();
    EXPECT_TRUE(RunUntil([&] {
      platform::Window* shown = PlatformWindowOf(*delegate_);
      return window->IsVisible() && shown && shown->IsKeyWindow();
    }));
    return window;
  }

  // A test may have closed its window already; the field is null then and the wait ends at once.
  // Otherwise the close needs allow_close to be true.
  void TearDown() override {
    if (CefRefPtr<CefWindow> window = delegate_->window)
      window->Close();
    RunUntil([&] { return !delegate_->window; });
  }

  CefRefPtr<TestWindowDelegate> delegate_ = new TestWindowDelegate(CefRect(40, 40, 300, 100));
};

// Runs the same four children in both directions. In the row, a third of the 176 spare pixels is
// 58.67: the first flexible child gets 58 (30 + 58 = 88) and the last one the rest, 118 (40 + 118
// = 158), so the row ends at exactly 142 + 158 = 300. In the column the 56 spare pixels split into
// 18 and 38 the same way.
TEST_F(ToolkitTest, ABoxLayoutSharesTheRoomByFlexAndSkipsHiddenChildren) {
  struct Case {
    bool horizontal;
    std::vector<CefRect> expected;
  } cases[] = {
      // Preferred lengths 50, 30, 40 and 2 between: 176 of 300 left, a third and two thirds.
      {true, {{0, 0, 50, 100}, {52, 0, 88, 100}, {142, 0, 158, 100}}},
      // Preferred heights 10, 20, 10 and 2 between: 56 of 100 left.
      {false, {{0, 0, 300, 10}, {0, 12, 300, 38}, {0, 52, 300, 48}}},
  };
  for (const Case& test : cases) {
    std::vector<CefRefPtr<CefPanel>> children = {
        SizedPanel({50, 10}), SizedPanel({30, 20}), SizedPanel({20, 20}), SizedPanel({40, 10})};
    CefRefPtr<CefWindow> window = Open([&](CefRefPtr<CefWindow> window) {
      CefBoxLayoutSettings settings;
      settings.horizontal = test.horizontal;
      settings.between_child_spacing = 2;
      CefRefPtr<CefBoxLayout> layout = window->SetToBoxLayout(settings);
      for (const CefRefPtr<CefPanel>& child : children)
        window->AddChildView(child);
      // The hidden child costs neither its length nor a gap: 50 + 2 + 30 + 2 + 40 is 124. It has
      // no entry in `expected`, hence children[3] pairs with expected[2].
      children[2]->SetVisible(false);
      layout->SetFlexForView(children[1], 1);
      layout->SetFlexForView(children[3], 2);
    });
    window->Layout();
    EXPECT_EQ(children[0]->GetBounds(), test.expected[0]);
    EXPECT_EQ(children[1]->GetBounds(), test.expected[1]);
    EXPECT_EQ(children[3]->GetBounds(), test.expected[2]);
    // The next case opens through the same delegate, so this window must be gone first: a late
    // OnWindowDestroyed would null the field of the new one.
    window->Close();
    ASSERT_TRUE(RunUntil([&] { return !delegate_->window; }));
  }
}

TEST_F(ToolkitTest, APanelFillsItsWindowAndAsksForWhatItsChildrenNeed) {
  CefRefPtr<CefPanel> row = CefPanel::CreatePanel(nullptr);
  CefBoxLayoutSettings settings;
  settings.horizontal = true;
  settings.between_child_spacing = 5;
  row->SetToBoxLayout(settings);
  row->AddChildView(SizedPanel({40, 10}));
  row->AddChildView(SizedPanel({60, 30}));
  row->SetInsets(CefInsets(1, 2, 3, 4));
  // Insets are top, left, bottom, right. Widths add up with the gap, to 111, while the height
  // takes the tallest child, 30, and comes to 34.
  EXPECT_EQ(row->GetPreferredSize(), CefSize(2 + 40 + 5 + 60 + 4, 1 + 30 + 3));

  CefRefPtr<CefWindow> window =
      Open([&](CefRefPtr<CefWindow> window) { window->AddChildView(row); });
  window->Layout();
  EXPECT_EQ(row->GetBounds(), CefRect(0, 0, 300, 100));
  EXPECT_EQ(row->GetWindow(), window);
  EXPECT_EQ(row->GetParentView(), window);
}

TEST_F(ToolkitTest, AnOverlayDockedTopRightStaysThereThroughAResize) {
  CefRefPtr<CefPanel> overlay_view = SizedPanel({60, 20}, kRed);
  CefRefPtr<CefOverlayController> overlay;
  CefRefPtr<CefWindow> window = Open([&](CefRefPtr<CefWindow> window) {
    window->AddChildView(SizedPanel({10, 10}, kBlue));
    overlay = window->AddOverlayView(overlay_view, CEF_DOCKING_MODE_TOP_RIGHT, false);
  });
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->IsVisible());
  overlay->SizeToPreferredSize();
  overlay->SetInsets(CefInsets(4, 0, 0, 4));
  overlay->SetVisible(true);
  // 300 - 60 - 4 puts the left edge at 236, and the top inset puts the overlay 4 down. At a width
  // of 500 the same sum gives 436.
  EXPECT_EQ(overlay->GetBounds(), CefRect(236, 4, 60, 20));
  EXPECT_EQ(overlay_view->GetWindow(), window);

  window->SetSize(CefSize(500, 200));
  EXPECT_EQ(overlay->GetBounds(), CefRect(436, 4, 60, 20));
  EXPECT_TRUE(RunUntil([&] {
    // x 460 lies within the overlay's 436 to 496, and 400 is left of it, where the blue panel
    // fills the window. Colours are compared exactly here, alpha included.
    return PixelAt(*delegate_, {460, 10}) == kRed && PixelAt(*delegate_, {400, 10}) == kBlue;
  }));

  overlay->Destroy();
  EXPECT_FALSE(overlay->IsValid());
  EXPECT_FALSE(overlay_view->GetWindow());
}

TEST_F(ToolkitTest, ATextFieldsKeyHookSeesEnterBeforeTheField) {
  class HookingDelegate : public CefTextfieldDelegate {
   public:
    bool OnKeyEvent(CefRefPtr<CefTextfield> textfield, const CefKeyEvent& event) override {
      if (event.type != KEYEVENT_RAWKEYDOWN)
        return false;
      seen.push_back(event.windows_key_code);
      text_at_enter = event.windows_key_code == 13 ? textfield->GetText().ToString() : text_at_enter;
      // Answering true keeps the key from the field, so typing a, b, c leaves "ac". Return is
      // consumed too, after the text has been read.
      return event.windows_key_code == 13 || event.windows_key_code == 'B';
    }
    std::vector<int> seen;
    std::string text_at_enter;
    IMPLEMENT_REFCOUNTING(HookingDelegate);
  };
  CefRefPtr<HookingDelegate> hook = new HookingDelegate();
  CefRefPtr<CefTextfield> field = CefTextfield::CreateTextfield(hook);
  Open([&](CefRefPtr<CefWindow> window) { window->AddChildView(field); });
  field->RequestFocus();
  platform::Window* window = PlatformWindowOf(*delegate_);
  ASSERT_TRUE(window);
  for (const char* key : {"a", "b", "c", "Return"})
    platform::testing::SendKey(*window, key);

  EXPECT_EQ(hook->seen, (std::vector<int>{'A', 'B', 'C', 13}));
  EXPECT_EQ(hook->text_at_enter, "ac");
  EXPECT_EQ(field->GetText().ToString(), "ac");
  // The window heard every key before the field.
  EXPECT_EQ(delegate_->key_downs, (std::vector<int>{'A', 'B', 'C', 13}));
}

// The accelerator asks for Alt without Shift or Ctrl, at high priority. Alt+X therefore fires
// command 7 and leaves the field alone, plain x is typed, and Ctrl+Alt+X matches nothing because
// of the extra Ctrl and adds no text.
TEST_F(ToolkitTest, AnAcceleratorIsTheWindowsBeforeAnyView) {
  CefRefPtr<CefTextfield> field = CefTextfield::CreateTextfield(nullptr);
  CefRefPtr<CefWindow> window = Open([&](CefRefPtr<CefWindow> window) {
    window->AddChildView(field);
    window->SetAccelerator(7, 'X', false, false, true, true);
  });
  field->RequestFocus();
  for (const char* key : {"Alt+X", "x", "Ctrl+Alt+X"})
    platform::testing::SendKey(*PlatformWindowOf(*delegate_), key);
  EXPECT_EQ(delegate_->events, (std::vector<std::string>{"accelerator 7"}));
  EXPECT_EQ(field->GetText().ToString(), "x");
}

// One recorder serves all three fields, so its list shows the order across them: the old field's
// blur comes before the new one's focus.
TEST_F(ToolkitTest, FocusMovesBetweenViewsAndTheirDelegatesHearIt) {
  class FocusRecorder : public CefTextfieldDelegate {
   public:
    void OnFocus(CefRefPtr<CefView> view) override {
      events.push_back("focus " + std::to_string(view->GetID()));
    }
    void OnBlur(CefRefPtr<CefView> view) override {
      events.push_back("blur " + std::to_string(view->GetID()));
    }
    std::vector<std::string> events;
    IMPLEMENT_REFCOUNTING(FocusRecorder);
  };
  CefRefPtr<FocusRecorder> recorder = new FocusRecorder();
  std::vector<CefRefPtr<CefTextfield>> fields;
  Open([&](CefRefPtr<CefWindow> window) {
    window->SetToBoxLayout(CefBoxLayoutSettings());
    for (int id : {1, 2, 3}) {
      fields.push_back(CefTextfield::CreateTextfield(recorder));
      fields.back()->SetID(id);
      window->AddChildView(fields.back());
    }
  });
  // A field that can't take focus ignores RequestFocus, so the second field stays focused and no
  // event is recorded until the click.
  fields[2]->SetFocusable(false);
  fields[0]->RequestFocus();
  fields[1]->RequestFocus();
  fields[2]->RequestFocus();
  const CefRect first = fields[0]->GetBounds();
  platform::Window* window = PlatformWindowOf(*delegate_);
  // View coordinates run down from the top, platform ones up from the bottom. With first.y 0 and a
  // content height of 100, the click lands at y 95, 5 pixels inside the field's top left corner.
  const platform::Point click{first.x + 5.0, window->ContentRect().height - first.y - 5.0};
  platform::testing::SendMouse(*window, platform::testing::MouseAction::kPress, click);
  platform::testing::SendMouse(*window, platform::testing::MouseAction::kRelease, click);
  EXPECT_EQ(recorder->events,
            (std::vector<std::string>{"focus 1", "blur 1", "focus 2", "blur 2", "focus 1"}));
}

TEST_F(ToolkitTest, AWindowClosesWhenItsDelegateLetsItAndItsViewsLeaveIt) {
  CefRefPtr<SizedPanelDelegate> child = new SizedPanelDelegate({10, 10});
  CefRefPtr<CefPanel> panel = CefPanel::CreatePanel(child);
  CefRefPtr<CefWindow> window =
      Open([&](CefRefPtr<CefWindow> window) { window->AddChildView(panel); });
  // A refused close leaves no trace: the window stays visible, and the event list checked below
  // holds a single "closing", from the second attempt.
  delegate_->allow_close = false;
  window->Close();
  EXPECT_TRUE(window->IsVisible());

  delegate_->allow_close = true;
  window->Close();
  EXPECT_TRUE(RunUntil([&] { return !delegate_->window; }));
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(delegate_->events, (std::vector<std::string>{"closing", "destroyed"}));
  EXPECT_EQ(child->events, (std::vector<std::string>{"added", "removed"}));
  EXPECT_FALSE(panel->GetWindow());
}

TEST_F(ToolkitTest, AMenuButtonOpensItsMenuAtTheAnchorAndAPressedLockKeepsItPressed) {
  class MenuDelegate : public CefMenuButtonDelegate, public CefMenuModelDelegate {
   public:
    void OnButtonPressed(CefRefPtr<CefButton> button) override {}
    void OnMenuButtonPressed(CefRefPtr<CefMenuButton> menu_button, const CefPoint& screen_point,
                             CefRefPtr<CefMenuButtonPressedLock> button_pressed_lock) override {
      pressed_at = screen_point;
      // Storing the lock makes it outlive this call; while it is held the button stays pressed,
      // even after the menu closes.
      lock = button_pressed_lock;
      menu_button->ShowMenu(model, screen_point, CEF_MENU_ANCHOR_TOPRIGHT);
    }
    void ExecuteCommand(CefRefPtr<CefMenuModel> menu_model, int command_id,
                        cef_event_flags_t event_flags) override {
      commands.push_back(command_id);
    }
    CefRefPtr<CefMenuModel> model;
    CefPoint pressed_at;
    CefRefPtr<CefMenuButtonPressedLock> lock;
    std::vector<int> commands;
    IMPLEMENT_REFCOUNTING(MenuDelegate);
  };
  CefRefPtr<MenuDelegate> menu = new MenuDelegate();
  menu->model = CefMenuModel::CreateMenuModel(menu);
  menu->model->AddSubMenu(0, "&Tests")->AddItem(32700, "Get Source");
  menu->model->AddItem(32500, "E&xit");
  // Only Alt is set, which shows up as the tab and Alt+X in the item's title. The ampersands mark
  // mnemonics and don't appear there.
  menu->model->SetAccelerator(32500, 'X', false, false, true);
  CefRefPtr<CefMenuButton> button = CefMenuButton::CreateMenuButton(menu, "Menu");
  Open([&](CefRefPtr<CefWindow> window) {
    CefBoxLayoutSettings settings;
    settings.horizontal = true;
    CefRefPtr<CefBoxLayout> layout = window->SetToBoxLayout(settings);
    CefRefPtr<CefPanel> room = SizedPanel({10, 10});
    window->AddChildView(room);
    window->AddChildView(button);
    layout->SetFlexForView(room, 1);
  });
  ASSERT_TRUE(platform::testing::ClickButton(*PlatformWindowOf(*delegate_), "Menu"));
  const CefRect bounds = button->GetBoundsInScreen();
  EXPECT_EQ(menu->pressed_at, CefPoint(bounds.x, bounds.y + bounds.height));
  EXPECT_EQ(platform::testing::PopUpMenuItems(),
            (std::vector<std::string>{"Tests", "  Get Source", "Exit\tAlt+X"}));
  // The menu's top-right corner is at the point (screen coordinates, origin top left).
  const platform::Rect frame = platform::testing::PopUpMenuFrame();
  const double screen_top = platform::Screen::Main()->Frame().MaxY();
  // The platform's y grows upwards, so it is subtracted from the screen's top edge: a menu top at
  // 700 on a screen 1000 high becomes 300.
  EXPECT_EQ(CefPoint(static_cast<int>(frame.MaxX()), static_cast<int>(screen_top - frame.MaxY())),
            menu->pressed_at);
  EXPECT_EQ(button->GetState(), CEF_BUTTON_STATE_PRESSED);

  ASSERT_TRUE(platform::testing::ChoosePopUpMenuItem({"Exit"}));
  EXPECT_TRUE(RunUntil([&] { return !menu->commands.empty(); }));
  EXPECT_EQ(menu->commands, std::vector<int>{32500});
  // The menu has gone; the delegate's lock still holds the button down.
  bool later = false;
  // Tasks queued before this one run first, so by the time it has run, a release queued when the
  // menu closed would have shown.
  CefPostTask(TID_UI, base::BindOnce([](bool* ran) { *ran = true; }, &later));
  ASSERT_TRUE(RunUntil([&] { return later; }));
  EXPECT_TRUE(platform::testing::PopUpMenuItems().empty());
  EXPECT_EQ(button->GetState(), CEF_BUTTON_STATE_PRESSED);
  // Dropping the last reference to the lock releases the button at once, with no wait in between.
  menu->lock = nullptr;
  EXPECT_EQ(button->GetState(), CEF_BUTTON_STATE_NORMAL);
}

}  // namespace
}  // namespace views_test
