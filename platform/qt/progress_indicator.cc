/*
 * Shows a floating-point value within a range on a Qt progress bar. Each setter stores its field
 * and calls Update, which clamps the value and sets up the bar afresh.
 */
#include "platform/progress_indicator.h"

#include <algorithm>
#include <cmath>

#include <QProgressBar>

#include "platform/qt/native_view.h"
#include "platform/qt/qt_application.h"

namespace platform {

namespace {

// Qt's bar counts in integers; the value maps onto this many steps.
constexpr int kSteps = 10000;

std::unique_ptr<qt::NativeView> MakeProgressBar() {
  qt::EnsureQtApplication();
  auto* bar = new QProgressBar();
  bar->setRange(0, kSteps);
  bar->setTextVisible(false);
  return std::make_unique<qt::NativeView>(bar);
}

}  // namespace

ProgressIndicator::ProgressIndicator(const Rect& frame) : View(frame, MakeProgressBar()) {
  Update();
}

void ProgressIndicator::SetMinValue(double value) {
  min_value_ = value;
  Update();
}

void ProgressIndicator::SetMaxValue(double value) {
  max_value_ = value;
  Update();
}

void ProgressIndicator::SetDoubleValue(double value) {
  value_ = value;
  Update();
}

void ProgressIndicator::SetIndeterminate(bool indeterminate) {
  indeterminate_ = indeterminate;
  Update();
}

void ProgressIndicator::Update() {
  // The inner min keeps the lower bound from exceeding the upper, which std::clamp requires. The
  // clamped value is stored: 80 becomes 50 when the maximum drops to 50, and stays 50 if the
  // maximum rises again.
  value_ = std::clamp(value_, std::min(min_value_, max_value_), max_value_);
  auto* bar = static_cast<QProgressBar*>(native().widget());
  if (indeterminate_) {
    // Qt shows a busy bar when both ends of the range are 0.
    bar->setRange(0, 0);
    return;
  }
  bar->setRange(0, kSteps);
  const double span = max_value_ - min_value_;
  // 25 in a range of 0 to 200 gives step 1250. An empty or inverted range gives 0 and avoids the
  // division.
  bar->setValue(span > 0 ? static_cast<int>(std::lround((value_ - min_value_) / span * kSteps))
                         : 0);
}

}  // namespace platform
