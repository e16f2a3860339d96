#ifndef MAC_VEKTESSARY_SOURCE_CLIENT_APPLICATION_H_
#define MAC_VEKTESSARY_SOURCE_CLIENT_APPLICATION_H_

#include <memory>
#include <string>

#include "platform/application.h"

namespace platform {
class ProgressIndicator;
class TextField;
class Window;
}  // namespace platform

// The browser's shared application object: reports whether it is inside SendEvent, as CEF
// requires, turns every request to terminate into closing the windows, and passes the
// system's accessibility switch on to the active browser. Main thread.
class ClientApplication : public platform::Application {
 public:
  ClientApplication();
  ~ClientApplication() override;

  // platform::Application methods:
  void SendEvent(platform::Event& event) override;
  bool IsHandlingSendEvent() const override;
  void SetHandlingSendEvent(bool handling) override;
  void Terminate(void* sender) override;
  void AccessibilitySetValue(int value, const std::string& attribute) override;

  // The self-update's progress window, its text and its bar (from 0 to 1); null until the
  // main menu has been loaded.
  platform::Window* downloadProgressWindow() const { return download_progress_window_.get(); }
  platform::TextField* downloadProgressAmount() const { return download_progress_amount_.get(); }
  platform::ProgressIndicator* downloadProgressBar() const { return download_progress_bar_.get(); }

  // Called by the main menu's loader.
  void SetDownloadProgressOutlets(std::shared_ptr<platform::Window> window,
                                  std::shared_ptr<platform::TextField> amount,
                                  std::shared_ptr<platform::ProgressIndicator> bar);

 private:
  bool handling_send_event_ = false;
  std::shared_ptr<platform::Window> download_progress_window_;
  std::shared_ptr<platform::TextField> download_progress_amount_;
  std::shared_ptr<platform::ProgressIndicator> download_progress_bar_;
};

#endif  // MAC_VEKTESSARY_SOURCE_CLIENT_APPLICATION_H_
