#ifndef PLATFORM_APPLICATION_DELEGATE_H_
#define PLATFORM_APPLICATION_DELEGATE_H_

namespace platform {

class Application;

// Answers to ApplicationDelegate::ApplicationShouldTerminate (NSApplicationTerminateReply).
enum class TerminateReply { kCancel = 0, kNow = 1, kLater = 2 };

// The shared application's delegate. Called on the main thread; every method has a default.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  // Application::Run is about to run the loop for the first time.
  virtual void ApplicationDidFinishLaunching(Application* application) {}

  // Whether the base Application::Terminate may end the process now. Default: kNow.
  virtual TerminateReply ApplicationShouldTerminate(Application* application);

  // The user asked to reopen the running program; true lets the platform do its default.
  // Linux desktops send no such request, so the platform does not call it.
  virtual bool ApplicationShouldHandleReopen(Application* application, bool has_visible_windows);

  // The About menu command. Default: the shared application's standard About panel.
  virtual void OrderFrontStandardAboutPanel(void* sender);
};

}  // namespace platform

#endif  // PLATFORM_APPLICATION_DELEGATE_H_
