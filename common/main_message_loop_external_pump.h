#ifndef COMMON_MAIN_MESSAGE_LOOP_EXTERNAL_PUMP_H_
#define COMMON_MAIN_MESSAGE_LOOP_EXTERNAL_PUMP_H_

#include <cstdint>
#include <memory>

#include "common/main_message_loop_std.h"

namespace client {

// The main loop for CEF's external message pump: the platform's application loop runs, and
// CEF's work is done only when CEF asks for it, on the thread that made the pump.
class MainMessageLoopExternalPump : public MainMessageLoopStd {
 public:
  // A new pump of this platform, owned by the caller. Main thread.
  static std::unique_ptr<MainMessageLoopExternalPump> Create();

  // The pump that exists now; null while the standard loop is in use.
  static MainMessageLoopExternalPump* Get();

  ~MainMessageLoopExternalPump() override;

  // Any thread: CEF wants its work done in `delay_ms` milliseconds (at once for 0 or less).
  virtual void OnScheduleMessagePumpWork(int64_t delay_ms) = 0;

 protected:
  // The longest wait before CEF's work is done again.
  static constexpr int64_t kMaxTimerDelay = 33;
  // The delay that asks for no work in particular.
  static constexpr int64_t kTimerDelayPlaceholder = 2147483647;

  MainMessageLoopExternalPump();

  // The owner thread's answer to OnScheduleMessagePumpWork.
  void OnScheduleWork(int64_t delay_ms);
  // The owner thread's answer to the work timer.
  void OnTimerTimeout();

  // The one-shot work timer.
  virtual void SetTimer(int64_t delay_ms) = 0;
  virtual void KillTimer() = 0;
  virtual bool IsTimerPending() = 0;

 private:
  void DoWork();
  // Runs CEF's work unless it is running already; true when a work request came in meanwhile.
  bool PerformMessageLoopWork();

  bool is_active_ = false;
  bool reentrancy_detected_ = false;
};

}  // namespace client

#endif  // COMMON_MAIN_MESSAGE_LOOP_EXTERNAL_PUMP_H_
