/*
 * Builds the assistant's window by hand and connects its controls to the delegate. LoadMainWindow
 * creates the controls, adds them to the content view and collects them in an Outlets value. It
 * gives that to the delegate before WireActions runs, because the wiring reads the controls back
 * from there. The window is shown last, when every action is in place.
 */
#include "tools/mox-configure/main_window.h"

#include <memory>
#include <string>

#include "platform/button.h"
#include "platform/text_field.h"
#include "platform/view.h"
#include "platform/window.h"
#include "tools/mox-configure/app_delegate.h"

namespace {

constexpr double kLabelWidth = 140;
constexpr double kFieldWidth = 240;
constexpr double kRowHeight = 24;
constexpr double kMargin = 20;

std::shared_ptr<platform::Button> MakeCheckBox(const platform::Rect& frame,
                                               const std::string& title) {
  auto box = std::make_shared<platform::Button>(frame);
  box->SetButtonType(platform::kButtonTypeSwitch);
  box->SetTitle(title);
  // Both boxes start checked. For the caching server this agrees with an address field that starts
  // enabled, and it means that saving at once without an address brings up the warning.
  box->SetState(platform::kControlStateValueOn);
  return box;
}

std::shared_ptr<platform::Button> MakePushButton(const platform::Rect& frame,
                                                 const std::string& title) {
  auto button = std::make_shared<platform::Button>(frame);
  button->SetTitle(title);
  return button;
}

// A label and its field on one row at height `y`.
std::shared_ptr<platform::TextField> AddLabelledField(platform::View* content, double y,
                                                      const std::string& label) {
  content->AddSubview(platform::TextField::MakeLabel({kMargin, y, kLabelWidth, kRowHeight}, label));
  // The field begins where the label ends, at 20 + 140 = 160, and reaches 400.
  auto field = std::make_shared<platform::TextField>(
      platform::Rect{kMargin + kLabelWidth, y, kFieldWidth, kRowHeight});
  content->AddSubview(field);
  return field;
}

void WireActions(AppDelegate* delegate, const std::shared_ptr<platform::Button>& save) {
  const AppDelegate::Outlets& outlets = delegate->outlets();
  platform::Button* box = outlets.moxCheckbox.get();
  platform::Button* cancel = outlets.cancelButton.get();
  // The raw pointer avoids a cycle: a button whose own action held a shared pointer to it would
  // keep itself alive.
  box->SetAction([delegate, box] { delegate->setCheckboxL(box); });
  cancel->SetAction([delegate, cancel] { delegate->cancel(cancel); });
  platform::Button* confirm = save.get();
  save->SetAction([delegate, confirm] { delegate->setURL(confirm); });
  // Return in a field confirms, as the default button would.
  outlets.moxURLfield->SetAction([delegate, confirm] { delegate->setURL(confirm); });
  outlets.moxPortfield->SetAction([delegate, confirm] { delegate->setURL(confirm); });
}

}  // namespace

void LoadMainWindow(AppDelegate* delegate) {
  // 2 * 20 + 140 + 240 = 420, so a check box that spans the row is 380 wide.
  const double width = 2 * kMargin + kLabelWidth + kFieldWidth;
  AppDelegate::Outlets outlets;
  outlets.window = platform::Window::Create(
      {200, 200, width, 230}, platform::kWindowStyleMaskTitled | platform::kWindowStyleMaskClosable);
  outlets.window->SetTitle("VEK TESSARY Configuration");
  platform::View* content = outlets.window->ContentView();
  outlets.moxCheckbox =
      MakeCheckBox({kMargin, 180, width - 2 * kMargin, kRowHeight}, "Use a MOX caching server");
  content->AddSubview(outlets.moxCheckbox);
  outlets.moxURLfield = AddLabelledField(content, 150, "MOX Server Name:");
  outlets.moxPortfield = AddLabelledField(content, 110, "HTTPS Proxy:");
  outlets.autoUpdateCheckbox =
      MakeCheckBox({kMargin, 70, width - 2 * kMargin, kRowHeight}, "Update automatically");
  content->AddSubview(outlets.autoUpdateCheckbox);
  // Cancel runs from 420 - 20 - 200 = 200 to 290 and Save from 300 to 400, which leaves a gap of
  // 10 and the right margin of 20. A change to one width means moving the other button.
  outlets.cancelButton = MakePushButton({width - kMargin - 200, kMargin, 90, 30}, "Cancel");
  content->AddSubview(outlets.cancelButton);
  // Not among the outlets: the delegate never needs to reach this button.
  auto save = MakePushButton({width - kMargin - 100, kMargin, 100, 30}, "Save");
  content->AddSubview(save);
  // `outlets` is empty after the move, so the code below goes through delegate->outlets().
  delegate->SetOutlets(std::move(outlets));
  WireActions(delegate, save);
  delegate->outlets().window->MakeKeyAndOrderFront();
}
