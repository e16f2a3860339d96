#ifndef PLATFORM_PROGRESS_INDICATOR_H_
#define PLATFORM_PROGRESS_INDICATOR_H_

#include "platform/view.h"

namespace platform {

// A horizontal progress bar (the NSProgressIndicator stand-in, bar style). Main thread
// only.
class ProgressIndicator : public View {
 public:
  // A determinate bar from 0 to 100 at 0.
  explicit ProgressIndicator(const Rect& frame);

  double MinValue() const { return min_value_; }
  void SetMinValue(double value);
  double MaxValue() const { return max_value_; }
  void SetMaxValue(double value);
  // The value, kept between the minimum and the maximum.
  double DoubleValue() const { return value_; }
  void SetDoubleValue(double value);

  // An indeterminate bar shows activity without a value.
  bool IsIndeterminate() const { return indeterminate_; }
  void SetIndeterminate(bool indeterminate);

 private:
  void Update();

  double min_value_ = 0;
  double max_value_ = 100;
  double value_ = 0;
  bool indeterminate_ = false;
};

}  // namespace platform

#endif  // PLATFORM_PROGRESS_INDICATOR_H_
