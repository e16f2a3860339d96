// The colours of the Views windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "browser/views_style.h"
#include "include/cef_color_ids.h"
#include "include/views/cef_textfield.h"
#include "tests/windows/window_test_support.h"
#include "views/views_test_support.h"

namespace {

using client::views_style::Colors;
using client::views_style::ColorsFor;
using testing::_;

// Each colour channel is handled alone. Hover moves a channel by 75 (0x4B), up below 127 and down
// from 127 on, so the result stays in range: 126 goes to 201 and 127 to 52. Text is the
// complement, so 0x20 gives 255 - 32 = 0xDF.
TEST(ViewsStyleTest, HoverAndTextColoursComeFromTheBackground) {
  const struct {
    cef_color_t background;
    cef_color_t hover;
    cef_color_t text;
  } cases[] = {
      {0xFF202020, 0xFF6B6B6B, 0xFFDFDFDF},  // dark: channels move up
      {0xFFF0F0F0, 0xFFA5A5A5, 0xFF0F0F0F},  // light: channels move down
      {0xFF7F7E00, 0xFF34C94B, 0xFF8081FF},  // 127 moves down, 126 up
      {0x80202020, 0xFF6B6B6B, 0xFFDFDFDF},  // hover and text are opaque
  };
  for (const auto& test : cases) {
    const std::optional<Colors> colors = ColorsFor(test.background);
    ASSERT_TRUE(colors);
    // The background keeps the alpha it was given, 0x80 in the last case.
    EXPECT_EQ(colors->background, test.background);
    EXPECT_EQ(colors->background_hover, test.hover) << std::hex << test.background;
    EXPECT_EQ(colors->text, test.text) << std::hex << test.background;
  }
  // Zero, fully transparent black, yields no colours, so a caller has to test the optional before
  // reading it.
  EXPECT_FALSE(ColorsFor(0));
}

// The calls views_style makes of a menu; GetSubMenuAt answers `submenu`.
class MockMenuModel : public CefMenuModel {
 public:
  MOCK_METHOD(bool, Clear, (), (override));
  MOCK_METHOD(size_t, GetCount, (), (override));
  MOCK_METHOD(bool, AddSeparator, (), (override));
  MOCK_METHOD(bool, AddItem, (int, const CefString&), (override));
  MOCK_METHOD(bool, AddCheckItem, (int, const CefString&), (override));
  MOCK_METHOD(bool, AddRadioItem, (int, const CefString&, int), (override));
  MOCK_METHOD(CefRefPtr<CefMenuModel>, AddSubMenu, (int, const CefString&), (override));
  MOCK_METHOD(bool, RemoveAt, (size_t), (override));
  MOCK_METHOD(int, GetCommandIdAt, (size_t), (override));
  MOCK_METHOD(CefString, GetLabelAt, (size_t), (override));
  MOCK_METHOD(cef_menu_item_type_t, GetTypeAt, (size_t), (override));
  MOCK_METHOD(int, GetGroupIdAt, (size_t), (override));
  MOCK_METHOD(CefRefPtr<CefMenuModel>, GetSubMenuAt, (size_t), (override));
  MOCK_METHOD(bool, SetChecked, (int, bool), (override));
  MOCK_METHOD(bool, IsCheckedAt, (size_t), (override));
  MOCK_METHOD(bool, SetEnabled, (int, bool), (override));
  MOCK_METHOD(bool, IsEnabledAt, (size_t), (override));
  MOCK_METHOD(bool, SetAccelerator, (int, int, bool, bool, bool), (override));
  MOCK_METHOD(bool, SetColorAt, (int, cef_menu_color_type_t, cef_color_t), (override));

 private:
  IMPLEMENT_REFCOUNTING(MockMenuModel);
};

// The background colour is black for this whole test program (the colours are read once).
class ViewsStyleApplyTest : public WindowTest {
 protected:
  // Black fixes the values the tests expect: hover is 0 + 75 = 0x4B in each channel and text is
  // 0xFF.
  ViewsStyleApplyTest() : WindowTest({"--background-color=black"}) {}
};

// The walk from the top menu reaches both menus again through the submenu's items, so it ends only
// if ApplyTo remembers which menus it has coloured.
TEST_F(ViewsStyleApplyTest, AMenuWhoseSubmenuHoldsItselfIsColouredOnce) {
  CefRefPtr<MockMenuModel> menu = new MockMenuModel();
  CefRefPtr<MockMenuModel> submenu = new MockMenuModel();
  EXPECT_CALL(*menu, GetCount()).WillRepeatedly(testing::Return(2));
  // Item 0 is a plain command and has no GetSubMenuAt answer, so asking for its submenu fails the
  // test.
  EXPECT_CALL(*menu, GetTypeAt(0)).WillRepeatedly(testing::Return(MENUITEMTYPE_COMMAND));
  EXPECT_CALL(*menu, GetTypeAt(1)).WillRepeatedly(testing::Return(MENUITEMTYPE_SUBMENU));
  EXPECT_CALL(*menu, GetSubMenuAt(1)).WillRepeatedly(testing::Return(submenu));
  // The submenu holds the submenu and the top menu again.
  EXPECT_CALL(*submenu, GetCount()).WillRepeatedly(testing::Return(2));
  EXPECT_CALL(*submenu, GetTypeAt(_)).WillRepeatedly(testing::Return(MENUITEMTYPE_SUBMENU));
  EXPECT_CALL(*submenu, GetSubMenuAt(0)).WillRepeatedly(testing::Return(submenu));
  EXPECT_CALL(*submenu, GetSubMenuAt(1)).WillRepeatedly(testing::Return(menu));
  for (MockMenuModel* model : {menu.get(), submenu.get()}) {
    // An expectation without a count means exactly one call, so colouring a menu twice fails here.
    // Index -1 sets the default for the whole menu instead of one item. Accelerators take the
    // hover grey until their item is hovered, then the text colour.
    EXPECT_CALL(*model, SetColorAt(-1, CEF_MENU_COLOR_TEXT, 0xFFFFFFFF));
    EXPECT_CALL(*model, SetColorAt(-1, CEF_MENU_COLOR_TEXT_HOVERED, 0xFFFFFFFF));
    EXPECT_CALL(*model, SetColorAt(-1, CEF_MENU_COLOR_TEXT_ACCELERATOR, 0xFF4B4B4B));
    EXPECT_CALL(*model, SetColorAt(-1, CEF_MENU_COLOR_TEXT_ACCELERATOR_HOVERED, 0xFFFFFFFF));
    EXPECT_CALL(*model, SetColorAt(-1, CEF_MENU_COLOR_BACKGROUND, 0xFF000000));
    EXPECT_CALL(*model, SetColorAt(-1, CEF_MENU_COLOR_BACKGROUND_HOVERED, 0xFF4B4B4B));
  }
  client::views_style::ApplyTo(menu);
  // The answers hold the menus in a cycle; clearing them lets both go.
  testing::Mock::VerifyAndClearExpectations(menu.get());
  // This also checks the colour calls, while the local references still keep both mocks alive.
  testing::Mock::VerifyAndClearExpectations(submenu.get());
}

TEST_F(ViewsStyleApplyTest, AStyledWindowAndItsTextFieldsShowTheBackground) {
  CefRefPtr<views_test::TestWindowDelegate> delegate =
      new views_test::TestWindowDelegate(CefRect(10, 10, 200, 100));
  CefRefPtr<CefTextfield> field = CefTextfield::CreateTextfield(nullptr);
  // The callback has to be set before Open, and it uses the local field by reference.
  delegate->on_created = [&](CefRefPtr<CefWindow> window) {
    CefBoxLayoutSettings settings;
    window->SetToBoxLayout(settings);
    window->AddChildView(field);
    client::views_style::ApplyTo(window);
    // The field is already a child and the colours are set, so this theme change reaches both with
    // the new values.
    window->ThemeChanged();
    window->Show();
  };
  CefRefPtr<CefWindow> window = delegate->Open();
  // The field has no usable bounds until the layout has run.
  window->Layout();
  const CefRect in_field = field->GetBounds();
  // Painting happens in later loop passes, so the pixels are polled. The default box layout is
  // vertical, which puts the first point 20 below the field on the window's own background; the
  // second lies inside the field near its right end.
  EXPECT_TRUE(RunUntil([&] {
    return views_test::PixelAt(*delegate, {100, in_field.height + 20}) == 0xFF000000 &&
           views_test::PixelAt(*delegate, {in_field.width - 20, in_field.height / 2}) ==
               0xFF000000;
  }));
  window->Close();
  EXPECT_TRUE(RunUntil([&] { return !delegate->window; }));
}

}  // namespace
