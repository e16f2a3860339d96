/*
 * Keeps the process's one application object and drives its life on top of Qt. MakeShared
 * publishes the object, Run reports the launch and enters the run loop, Stop leaves that loop, and
 * Shutdown deletes the object before Qt's own. The delegate is a borrowed pointer that may be
 * null.
 */
#include "platform/application.h"

#include <cstdlib>
#include <filesystem>

#include <QMessageBox>
#include <QString>

#include "platform/application_delegate.h"
#include "platform/bundle.h"
#include "platform/qt/event.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/system_requests.h"
#include "platform/run_loop.h"

namespace platform {

namespace {

Application* g_shared = nullptr;

// The bundle's name without ".app", or the executable's name outside a bundle.
std::string ProgramName() {
  const Bundle& bundle = Bundle::Main();
  const std::filesystem::path executable(bundle.ExecutablePath());
  const std::filesystem::path bundle_path(bundle.BundlePath());
  // A bundle at "/opt/Demo.app" gives "Demo", while a bare "/usr/bin/demo" gives "demo".
  if (bundle_path.extension() == ".app")
    return bundle_path.stem().string();
  return executable.filename().string();
}

}  // namespace

Application* Application::Shared() {
  return g_shared;
}

void Application::MakeShared(std::unique_ptr<Application> application) {
  qt::RequireMainThread("Application::SharedApplication");
  // From here the raw pointer owns the object until Shutdown deletes it.
  g_shared = application.release();
  qt::InstallTerminationSignalHandler();
}

void Application::Shutdown() {
  qt::RequireMainThread("Application::Shutdown");
  if (g_shared) {
    // The handler goes first, so that it is not installed while the object is being destroyed.
    qt::RemoveTerminationSignalHandler();
    delete g_shared;
    g_shared = nullptr;
  }
  // Runs even when no application was shared, since a button, for one, can bring up Qt on its own.
  qt::DestroyQtApplication();
}

Application::Application() = default;

Application::~Application() = default;

void Application::SetDelegate(ApplicationDelegate* delegate) {
  delegate_ = delegate;
}

ApplicationDelegate* Application::Delegate() const {
  return delegate_;
}

void Application::Run() {
  qt::EnsureQtApplication();
  if (!launched_) {
    // Set before the call, so that a nested Run from the delegate, or a Run after Stop, does not
    // report the launch again.
    launched_ = true;
    if (delegate_)
      delegate_->ApplicationDidFinishLaunching(this);
  }
  RunLoop::Run();
}

void Application::Stop(void* sender) {
  RunLoop::Quit();
}

void Application::SendEvent(Event& event) {
  qt::DispatchInputEvent(event);
}

bool Application::IsHandlingSendEvent() const {
  return false;
}

void Application::SetHandlingSendEvent(bool handling) {}

void Application::Terminate(void* sender) {
  // A reply other than kNow cancels the request; without a delegate the process exits at once.
  if (delegate_ && delegate_->ApplicationShouldTerminate(this) != TerminateReply::kNow)
    return;
  std::exit(0);
}

void Application::AccessibilitySetValue(int value, const std::string& attribute) {}

void Application::OrderFrontStandardAboutPanel(void* sender) {
  qt::EnsureQtApplication();
  const QString name = QString::fromStdString(ProgramName());
  auto* panel = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("About ") + name, name,
                                QMessageBox::Ok);
  // Nothing here keeps the pointer, so the panel deletes itself when closed.
  panel->setAttribute(Qt::WA_DeleteOnClose);
  panel->setModal(false);
  panel->show();
}

// ApplicationDelegate defaults.

TerminateReply ApplicationDelegate::ApplicationShouldTerminate(Application* application) {
  return TerminateReply::kNow;
}

bool ApplicationDelegate::ApplicationShouldHandleReopen(Application* application,
                                                        bool has_visible_windows) {
  return true;
}

void ApplicationDelegate::OrderFrontStandardAboutPanel(void* sender) {
  if (Application* application = Application::Shared())
    application->OrderFrontStandardAboutPanel(sender);
}

}  // namespace platform
