/*
 * Adapts the application object to CEF and to closing in an orderly way. Events pass through
 * SendEvent, which keeps a flag set while the base class handles them. Requests to terminate and
 * accessibility changes go to the delegate, but only while that is a ClientAppDelegate. The object
 * also shares ownership of the update's progress window and its controls.
 */
#include "mac/VekTessary/Source/client_application.h"

#include "mac/VekTessary/Source/client_app_delegate.h"
#include "platform/progress_indicator.h"
#include "platform/text_field.h"
#include "platform/window.h"

namespace {

// Sets a flag for its own life and gives it back its earlier value afterwards.
class ScopedHandlingSendEvent {
 public:
  // Remembers the earlier value because SendEvent can nest, for example when a handler runs its
  // own event loop. The inner scope then finds true and restores true, and only the outermost one
  // returns the flag to false.
  explicit ScopedHandlingSendEvent(platform::Application* application)
      : application_(application), was_handling_(application->IsHandlingSendEvent()) {
    application_->SetHandlingSendEvent(true);
  }
  ~ScopedHandlingSendEvent() { application_->SetHandlingSendEvent(was_handling_); }
  ScopedHandlingSendEvent(const ScopedHandlingSendEvent&) = delete;
  ScopedHandlingSendEvent& operator=(const ScopedHandlingSendEvent&) = delete;

 private:
  platform::Application* const application_;
  const bool was_handling_;
};

}  // namespace

ClientApplication::ClientApplication() = default;

ClientApplication::~ClientApplication() = default;

void ClientApplication::SendEvent(platform::Event& event) {
  ScopedHandlingSendEvent handling(this);
  platform::Application::SendEvent(event);
}

bool ClientApplication::IsHandlingSendEvent() const {
  return handling_send_event_;
}

void ClientApplication::SetHandlingSendEvent(bool handling) {
  handling_send_event_ = handling;
}

// The base class's Terminate is not called, so the message loop keeps running and main can still
// shut CEF down afterwards. With no ClientAppDelegate set, the request is dropped.
void ClientApplication::Terminate(void* sender) {
  // The windows close one by one; the process ends when the last one has gone.
  if (auto* delegate = dynamic_cast<ClientAppDelegate*>(Delegate()))
    delegate->tryToTerminateApplication(this);
}

void ClientApplication::AccessibilitySetValue(int value, const std::string& attribute) {
  if (attribute == platform::kEnhancedUserInterfaceAttribute) {
    // Only the value 1 enables accessibility; 0 and every other value disable it.
    if (auto* delegate = dynamic_cast<ClientAppDelegate*>(Delegate()))
      delegate->enableAccessibility(value == 1);
  }
  platform::Application::AccessibilitySetValue(value, attribute);
}

void ClientApplication::SetDownloadProgressOutlets(
    std::shared_ptr<platform::Window> window,
    std::shared_ptr<platform::TextField> amount,
    std::shared_ptr<platform::ProgressIndicator> bar) {
  download_progress_window_ = std::move(window);
  download_progress_amount_ = std::move(amount);
  download_progress_bar_ = std::move(bar);
}
