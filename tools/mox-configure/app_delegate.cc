/*
 * Carries the window's choices into the configuration file and then hands over to the browser.
 * Saving builds a fresh JSON document from the controls, tries to replace the file directly and,
 * if that fails, goes through a temporary file and a script run as root. Saving and cancelling
 * both end in wrapUpAndLaunchReadiness, which starts the browser and quits; closing the window
 * only quits. SetOutlets must come before any action or application event, because the handlers
 * use the controls without checking them. Both paths are derived from where the tool's bundle
 * lies.
 */
#include "tools/mox-configure/app_delegate.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

#include "platform/alert.h"
#include "platform/application.h"
#include "platform/button.h"
#include "platform/log.h"
#include "platform/task.h"
#include "platform/text_field.h"
#include "platform/window.h"
#include "tools/mox-configure/configuration_document.h"
#include "tools/mox-configure/file_writing.h"
#include "tools/mox-configure/priv_script.h"

namespace {

constexpr char kConfigFileName[] = "VekConfiguration.json";
constexpr char kTemporaryFileTemplate[] = "/tmp/moxconfig.XXXXXX";

const char* Outcome(bool success) {
  return success ? "Success" : "Failed";
}

void ShowMissingServerAlert() {
  platform::Alert alert;
  alert.SetMessageText("Warning");
  alert.SetInformativeText("You must set the MOX Server Name or uncheck the box.");
  alert.SetAlertStyle(platform::AlertStyle::kCritical);
  alert.AddButton("OK");
  alert.RunModal();
}

}  // namespace

AppDelegate::AppDelegate(const platform::Bundle& bundle) : bundle_(bundle) {}

AppDelegate::~AppDelegate() {
  // The window is shared and may outlive this object, so it must not keep a pointer to it. Without
  // SetOutlets there is no window to detach.
  if (outlets_.window)
    outlets_.window->SetDelegate(nullptr);
}

void AppDelegate::SetOutlets(Outlets outlets) {
  outlets_ = std::move(outlets);
  // Uses the member, because the parameter has just been moved from; the window must not be null.
  outlets_.window->SetDelegate(this);
}

std::string AppDelegate::pathToConfigFile() const {
  const std::filesystem::path bundle(bundle_.BundlePath());
  const bool in_frameworks = bundle.parent_path().string().ends_with("Frameworks");
  // From /A/B.app/Contents/Frameworks/T.app the three steps up give Contents/Frameworks, Contents
  // and /A/B.app, so the file is /A/B.app/VekConfiguration.json.
  const std::filesystem::path base =
      in_frameworks ? bundle.parent_path().parent_path().parent_path() : bundle;
  return (base / kConfigFileName).string();
}

std::string AppDelegate::BrowserExecutablePath() const {
  std::string folder = std::filesystem::path(bundle_.BundlePath()).parent_path().string();
  // The last "/Contents" is the browser bundle's, whatever the folders above it are called.
  const size_t contents = folder.rfind("/Contents");
  // /A/B.app/Contents/Frameworks is cut to /A/B.app before the executable's path is added. Without
  // a "/Contents" the folder is used whole.
  if (contents != std::string::npos)
    folder.resize(contents);
  return folder + "/Contents/MacOS/VEK TESSARY";
}

void AppDelegate::setCheckboxL(platform::Button* sender) {
  // Only the enabled state changes; text already typed stays in the field and returns to use when
  // the box is checked again.
  outlets_.moxURLfield->SetEnabled(sender->IntegerValue() != 0);
}

void AppDelegate::setURL(platform::Button* sender) {
  const bool uses_caching_server = outlets_.moxCheckbox->State() != platform::kControlStateValueOff;
  // With the box unchecked, text left in the disabled field is ignored and an empty address is
  // written.
  const std::string address = uses_caching_server ? outlets_.moxURLfield->StringValue() : "";
  const std::string proxy = outlets_.moxPortfield->StringValue();
  const bool updates = outlets_.autoUpdateCheckbox->State() != platform::kControlStateValueOff;
  if (address.empty() && uses_caching_server) {
    ShowMissingServerAlert();
    // Returns before anything is written or launched, so the window stays open for a correction.
    return;
  }
  // Names no file and reads none: the new text holds just these three members, inside the "config"
  // object that the first replaceKey makes.
  ConfigurationDocument document;
  document.replaceKey("moxurl", address);
  document.replaceKey("httpsproxy", proxy);
  document.replaceKey("autoupdateflag", updates ? "true" : "false");
  const std::string text = document.jsonString();
  const std::string target = pathToConfigFile();
  std::string error;
  const bool written = ReplaceFile(target, text, &error);
  platform::Log::Write("Writing directly to '" + target + "' : " + Outcome(written));
  // The direct write fails, for example, when the user may not create files in the browser's
  // folder; ReplaceFile has then left the target alone.
  if (!written) {
    platform::Log::Write(error);
    WriteWithPrivileges(text, target);
  }
  wrapUpAndLaunchReadiness();
}

void AppDelegate::WriteWithPrivileges(const std::string& text, const std::string& target) {
  // A copy of the template, because mkstemp writes the chosen name over the X's.
  std::string temporary = kTemporaryFileTemplate;
  const int fd = mkstemp(temporary.data());
  platform::Log::Write("temp file is " + temporary);
  // WriteWholeFile closes `fd` whatever happens; from here on its value only tells whether the
  // temporary file was created.
  const bool wrote = fd >= 0 && WriteWholeFile(fd, text);
  platform::Log::Write("Wrote temp file '" + temporary + "' : " + Outcome(wrote));
  if (wrote) {
    const ScriptResult result = privScript(bundle_.PathForResource("finish", "sh"), {temporary, target});
    platform::Log::Write("Script returned " + TextOrNull(result.text));
  }
  // The script has ended by now, since privScript blocks until then, so the file is no longer
  // needed.
  if (fd >= 0)
    unlink(temporary.c_str());
}

void AppDelegate::cancel(platform::Button* sender) {
  wrapUpAndLaunchReadiness();
}

void AppDelegate::wrapUpAndLaunchReadiness() {
  const std::string browser = BrowserExecutablePath();
  platform::Log::Write("Attempting to launch " + browser);
  platform::Task task;
  task.SetExecutablePath(browser);
  task.SetArguments({"--vek-readiness"});
  std::string error;
  // A failed launch is only logged; the tool quits either way.
  if (!task.Launch(&error))
    platform::Log::Write(error);
  platform::Application::Shared()->Terminate(this);
}

void AppDelegate::ApplicationDidFinishLaunching(platform::Application* application) {
  outlets_.window->MakeFirstResponder(outlets_.moxURLfield.get());
}

void AppDelegate::WindowWillClose(platform::Window* window) {
  platform::Application::Shared()->Terminate(this);
}
