#ifndef PLATFORM_APPLICATION_H_
#define PLATFORM_APPLICATION_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/presentation_options.h"

namespace platform {

class ApplicationDelegate;
class Menu;
class Window;

// An input event on its way from the window system to a window; made by the platform.
class Event;

// The accessibility attribute that assistive technology sets while it runs.
inline constexpr char kEnhancedUserInterfaceAttribute[] = "AXEnhancedUserInterface";

// The process's shared application object (the NSApplication stand-in). Everything here runs
// on the main thread unless it says otherwise.
class Application {
 public:
  // The shared application object, or null before one is made.
  static Application* Shared();

  // The shared application object; when none exists yet, a new T becomes it. Callers that
  // need their own subclass check the result with dynamic_cast.
  template <typename T>
  static Application* SharedApplication() {
    if (!Shared())
      MakeShared(std::unique_ptr<Application>(new T()));
    return Shared();
  }

  // Destroys the shared application object, if any, then the toolkit's application. For the
  // very end of a program; nothing of the platform may be used afterwards but a new start.
  static void Shutdown();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // Destroyed only by Shutdown().
  virtual ~Application();

  // The delegate is borrowed and may be null.
  void SetDelegate(ApplicationDelegate* delegate);
  ApplicationDelegate* Delegate() const;

  // Tells the delegate that launching has finished (first call only), then runs the main
  // loop until Stop().
  void Run();

  // Any thread: makes Run() return. `sender` is the object that asked, or null.
  void Stop(void* sender);

  // Delivers a window-system input event to its window. The platform routes every such event
  // through here; overrides call this base method to deliver it.
  virtual void SendEvent(Event& event);

  // Whether SendEvent is running; subclasses that track it override both. The base answers
  // false and ignores the setting.
  virtual bool IsHandlingSendEvent() const;
  virtual void SetHandlingSendEvent(bool handling);

  // A request to quit: the Quit menu command and the system's quit request (SIGTERM) call
  // it. The base asks the delegate's ApplicationShouldTerminate and, when the answer is
  // TerminateReply::kNow (or there is no delegate), ends the process with status 0.
  virtual void Terminate(void* sender);

  // An accessibility attribute set from outside; the platform sets
  // kEnhancedUserInterfaceAttribute to 1 when assistive technology starts and to 0 when it
  // stops. The base does nothing.
  virtual void AccessibilitySetValue(int value, const std::string& attribute);

  // Shows the standard About panel (the program's name), without blocking.
  void OrderFrontStandardAboutPanel(void* sender);

  // The presentation options (kPresentation... bits); kPresentationDefault at start.
  unsigned PresentationOptions() const { return presentation_options_; }
  // Sets them. Throws Exception (kInvalidArgumentException) for an impossible
  // combination, which changes nothing. kPresentationDisableProcessSwitching grabs the
  // keyboard for the full-screen window (else the key window) until it is cleared.
  void SetPresentationOptions(unsigned options);

  // The windows that exist, in the order they were made.
  std::vector<Window*> Windows() const;
  // The window that receives key events, or null.
  Window* KeyWindow() const;
  // The main window: the key window, else the front visible window; null when none.
  Window* MainWindow() const;

  // The main menu; null until set. Its items answer their key equivalents in every window.
  Menu* MainMenu() const { return main_menu_.get(); }
  void SetMainMenu(std::shared_ptr<Menu> menu);

  // Brings the application's windows forward and makes the main window key.
  void ActivateIgnoringOtherApps(bool flag);

  // Hides every visible window and posts kApplicationDidHideNotification; Unhide shows
  // them again and posts kApplicationDidUnhideNotification. Nothing when already so.
  void Hide(void* sender);
  void Unhide(void* sender);
  bool IsHidden() const { return hidden_; }

 protected:
  // Made only through SharedApplication().
  Application();

 private:
  static void MakeShared(std::unique_ptr<Application> application);

  ApplicationDelegate* delegate_ = nullptr;
  bool launched_ = false;
  unsigned presentation_options_ = kPresentationDefault;
  std::shared_ptr<Menu> main_menu_;
  bool hidden_ = false;
  std::vector<std::shared_ptr<Window>> hidden_windows_;
};

}  // namespace platform

#endif  // PLATFORM_APPLICATION_H_
