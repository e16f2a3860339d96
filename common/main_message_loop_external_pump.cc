#include "common/main_message_loop_external_pump.h"

#include <algorithm>

#include "include/base/cef_logging.h"
#include "include/cef_app.h"

namespace client {

namespace {

MainMessageLoopExternalPump* g_external_message_pump = nullptr;

}  // namespace

MainMessageLoopExternalPump* MainMessageLoopExternalPump::Get() {
  return g_external_message_pump;
}

MainMessageLoopExternalPump::MainMessageLoopExternalPump() {
  DCHECK(!g_external_message_pump);
  g_external_message_pump = this;
}

MainMessageLoopExternalPump::~MainMessageLoopExternalPump() {
  g_external_message_pump = nullptr;
}

void MainMessageLoopExternalPump::OnScheduleWork(int64_t delay_ms) {
  // A pending timer is not replaced by a request for no work in particular.
  if (delay_ms == kTimerDelayPlaceholder && IsTimerPending())
    return;
  KillTimer();
  if (delay_ms > 0)
    SetTimer(std::min(delay_ms, kMaxTimerDelay));
  else
    DoWork();
}

void MainMessageLoopExternalPump::OnTimerTimeout() {
  KillTimer();
  DoWork();
}

void MainMessageLoopExternalPump::DoWork() {
  if (PerformMessageLoopWork()) {
    // The work skipped inside CEF's call runs as soon as possible.
    OnScheduleMessagePumpWork(0);
  } else if (!IsTimerPending()) {
    OnScheduleMessagePumpWork(kTimerDelayPlaceholder);
  }
}

bool MainMessageLoopExternalPump::PerformMessageLoopWork() {
  if (is_active_) {
    // Called from inside CefDoMessageLoopWork, which must not be entered again.
    reentrancy_detected_ = true;
    return false;
  }
  reentrancy_detected_ = false;
  is_active_ = true;
  CefDoMessageLoopWork();
  is_active_ = false;
  return reentrancy_detected_;
}

}  // namespace client
