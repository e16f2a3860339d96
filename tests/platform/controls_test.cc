#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/button.h"
#include "platform/notification_center.h"
#include "platform/progress_indicator.h"
#include "platform/test_input.h"
#include "platform/text_field.h"
#include "platform/window.h"

namespace platform {
namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::Create({0, 0, 300, 100}, kWindowStyleMaskBorderless);
    window_->MakeKeyAndOrderFront();
  }
  void TearDown() override { window_->Close(); }

  template <typename T>
  std::shared_ptr<T> Add(std::shared_ptr<T> control) {
    window_->ContentView()->AddSubview(control);
    return control;
  }

  std::shared_ptr<Window> window_;
};

TEST_F(ControlsTest, ClickingRunsTheButtonsActionAndTogglesACheckBox) {
  auto button = Add(std::make_shared<Button>(Rect{0, 0, 100, 30}));
  auto box = Add(std::make_shared<Button>(Rect{150, 0, 100, 30}));
  box->SetButtonType(kButtonTypeSwitch);
  std::vector<std::string> actions;
  button->SetAction([&] { actions.push_back("button"); });
  box->SetAction([&] { actions.push_back("box " + std::to_string(box->IntegerValue())); });

  for (const Point& at : {Point{50, 15}, Point{200, 15}, Point{200, 15}}) {
    testing::SendMouse(*window_, testing::MouseAction::kPress, at);
    testing::SendMouse(*window_, testing::MouseAction::kRelease, at);
  }
  button->SetEnabled(false);
  testing::SendMouse(*window_, testing::MouseAction::kPress, {50, 15});
  testing::SendMouse(*window_, testing::MouseAction::kRelease, {50, 15});
  EXPECT_EQ(actions, (std::vector<std::string>{"button", "box 1", "box 0"}));
  EXPECT_FALSE(button->IsEnabled());
}

TEST_F(ControlsTest, ReturnInATextFieldRunsItsAction) {
  auto field = Add(std::make_shared<TextField>(Rect{0, 0, 200, 24}));
  std::string submitted;
  field->SetAction([&] { submitted = field->StringValue(); });
  ASSERT_TRUE(window_->MakeFirstResponder(field.get()));
  for (const char* key : {"v", "e", "k", "Return"})
    testing::SendKey(*window_, key);
  EXPECT_EQ(submitted, "vek");

  auto label = Add(TextField::MakeLabel({0, 50, 200, 24}, "50%"));
  EXPECT_EQ(label->StringValue(), "50%");
  EXPECT_FALSE(label->IsEditable());
  EXPECT_FALSE(window_->MakeFirstResponder(label.get()));
}

TEST_F(ControlsTest, ProgressValueStaysInsideItsRange) {
  auto bar = Add(std::make_shared<ProgressIndicator>(Rect{0, 0, 200, 20}));
  bar->SetMaxValue(1);
  bar->SetDoubleValue(0.25);
  EXPECT_EQ(bar->DoubleValue(), 0.25);
  bar->SetDoubleValue(7);
  EXPECT_EQ(bar->DoubleValue(), 1);
}

TEST_F(ControlsTest, HidingTheApplicationHidesItsWindowsAndTellsObservers) {
  Application* application = Application::SharedApplication<Application>();
  std::vector<std::string> seen;
  NotificationCenter& center = NotificationCenter::Default();
  const auto hide = center.AddObserver(kApplicationDidHideNotification, nullptr,
                                       [&](const Notification& n) { seen.push_back(n.name); });
  const auto unhide = center.AddObserver(kApplicationDidUnhideNotification, application,
                                         [&](const Notification& n) { seen.push_back(n.name); });
  application->Hide(nullptr);
  EXPECT_FALSE(window_->IsVisible());
  application->Hide(nullptr);
  application->Unhide(nullptr);
  EXPECT_TRUE(window_->IsVisible());
  center.RemoveObserver(hide);
  center.RemoveObserver(unhide);
  application->Hide(nullptr);
  application->Unhide(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{kApplicationDidHideNotification,
                                            kApplicationDidUnhideNotification}));
}

}  // namespace
}  // namespace platform
