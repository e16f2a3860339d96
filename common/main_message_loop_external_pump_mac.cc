#include <memory>

#include "common/main_message_loop_external_pump.h"
#include "include/cef_app.h"
#include "platform/application.h"
#include "platform/run_loop.h"
#include "platform/thread.h"
#include "platform/timer.h"

namespace client {

namespace {

class MainMessageLoopExternalPumpMac;

// Passes the owner thread's events to the pump. Posted closures and timers hold it, so that
// an event arriving after the pump is gone finds no pump and does nothing.
class EventHandler {
 public:
  explicit EventHandler(MainMessageLoopExternalPumpMac* pump) : pump_(pump) {}

  void ScheduleWork(int64_t delay_ms);
  void TimerTimeout();
  void Detach() { pump_ = nullptr; }

 private:
  MainMessageLoopExternalPumpMac* pump_;
};

class MainMessageLoopExternalPumpMac : public MainMessageLoopExternalPump {
 public:
  MainMessageLoopExternalPumpMac()
      : owner_thread_(platform::Thread::Main()),
        event_handler_(std::make_shared<EventHandler>(this)) {}

  ~MainMessageLoopExternalPumpMac() override {
    KillTimer();
    event_handler_->Detach();
  }

  // MainMessageLoop methods:
  int Run() override {
    platform::Application::Shared()->Run();
    KillTimer();
    // CEF's remaining work gets a few short passes after the loop has stopped.
    for (int pass = 0; pass < 10; ++pass) {
      platform::RunLoop::RunOnce(0.001);
      CefDoMessageLoopWork();
      platform::Thread::SleepForTimeInterval(0.05);
    }
    return 0;
  }

  void Quit() override { platform::Application::Shared()->Stop(nullptr); }

  // MainMessageLoopExternalPump methods:
  void OnScheduleMessagePumpWork(int64_t delay_ms) override {
    const int delay = static_cast<int>(delay_ms);
    owner_thread_.Perform([handler = event_handler_, delay] { handler->ScheduleWork(delay); },
                          false);
  }

 protected:
  void SetTimer(int64_t delay_ms) override {
    timer_ = platform::Timer::Schedule(delay_ms / 1000.0, false,
                                       [handler = event_handler_] { handler->TimerTimeout(); });
  }

  void KillTimer() override {
    if (timer_) {
      timer_->Invalidate();
      timer_.reset();
    }
  }

  bool IsTimerPending() override { return timer_ != nullptr; }

 private:
  friend class EventHandler;

  platform::Thread& owner_thread_;
  std::shared_ptr<platform::Timer> timer_;
  const std::shared_ptr<EventHandler> event_handler_;
};

void EventHandler::ScheduleWork(int64_t delay_ms) {
  if (pump_)
    pump_->OnScheduleWork(delay_ms);
}

void EventHandler::TimerTimeout() {
  if (pump_)
    pump_->OnTimerTimeout();
}

}  // namespace

std::unique_ptr<MainMessageLoopExternalPump> MainMessageLoopExternalPump::Create() {
  return std::make_unique<MainMessageLoopExternalPumpMac>();
}

}  // namespace client
