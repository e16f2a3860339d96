/*
 * Downloads an update package, unpacks and checks it, runs its install script and hands over to
 * the new browser. Control moves between threads: the main thread starts the update and shows
 * windows and alerts, one background thread downloads, another unpacks and installs. Each handover
 * is a closure that holds a shared pointer to the delegate. localSelf marks an update as under
 * way; it is cleared after a failed download, while later failures end the process. The checks
 * have a fixed order: entry names before unpacking, file types after it, and the script's
 * signature before it runs.
 */
#include "mac/VekTessary/Source/vek_update_mac.h"

#include <curl/curl.h>
#include <log4cxx/logger.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "common/file_util.h"
#include "include/base/cef_logging.h"
#include "mac/VekTessary/Source/client_application.h"
#include "mac/VekTessary/Source/platform_info.h"
#include "mac/VekTessary/Source/vek_update_package.h"
#include "platform/alert.h"
#include "platform/code_signature.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/progress_indicator.h"
#include "platform/task.h"
#include "platform/text_field.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "shared/file_downloader.h"
#include "shared/vek_configuration.h"

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("com.vek.kx.VekUpdateMac");

// The update under way; null when none is.
std::shared_ptr<VekUpdateDelegate> localSelf;

constexpr char kDownloadName[] = "download";
constexpr char kArchiveName[] = "VekOnlineAssessmentsUpdater.zip";
constexpr char kEntriesName[] = "entries";
constexpr char kUnzip[] = "/usr/bin/unzip";
// This path and the signature's are relative to the .Updates folder, the script's copy to folder_.
constexpr char kInstallScript[] = "updaterFolder/vek_silent_install";
constexpr char kInstallScriptSignature[] = "updaterFolder/vek_silent_install.sig";
constexpr char kInstallScriptCopy[] = "vek_silent_install";
// Relative to the installed bundle, not to the package, so a package cannot bring the key it is
// checked with.
constexpr char kSigningKey[] = "Contents/Resources/updateSigningKey.pem";
constexpr char kNewBrowser[] = "Contents/MacOS/VEK TESSARY";
constexpr char kUnpackFailed[] = "Could not unpack the update";
constexpr char kInstallFailed[] = "Could not complete the update";

// Null when there is no shared application or it is of another class, so callers test the result
// before use.
ClientApplication* Application() {
  return dynamic_cast<ClientApplication*>(platform::Application::Shared());
}

void HideProgressWindow() {
  if (ClientApplication* application = Application();
      application && application->downloadProgressWindow()) {
    application->downloadProgressWindow()->OrderOut();
  }
}

// A new folder that only this user may open, in TMPDIR or else /tmp; "" when none can be
// made.
std::string MakePrivateFolder() {
  const char* temporary = getenv("TMPDIR");
  // mkdtemp replaces the six X's in place, so afterwards the pattern itself is the folder's path.
  // An empty TMPDIR counts as unset.
  std::string pattern =
      std::string(temporary && *temporary ? temporary : "/tmp") + "/vekupdateXXXXXX";
  return mkdtemp(pattern.data()) ? pattern : "";
}

// Runs `task` to its end: true when it exited with status 0 or 1 (warnings).
bool RunAndWait(platform::Task& task) {
  std::string error;
  if (!task.Launch(&error)) {
    platform::Log::Write(error);
    return false;
  }
  task.WaitUntilExit();
  // The status counts only after a normal exit: 1 passes, 2 does not, and a task ended in another
  // way fails whatever its number.
  return task.GetTerminationReason() == platform::TerminationReason::kExit &&
         task.TerminationStatus() < 2;
}

void LogStatus(const platform::Task& task) {
  platform::Log::Write("Task status = " +
                       std::to_string(static_cast<int>(task.GetTerminationReason())) + " (" +
                       std::to_string(task.TerminationStatus()) + ")");
}

// The result is false in every case, so a bool check can log and fail in one statement.
bool Refuse(const std::string& reason) {
  platform::Log::Write("Refusing the update: " + reason);
  return false;
}

// libcurl passes the download's total and current bytes first, then the same pair for uploads,
// which is not used. Returning 0 lets the transfer go on.
int progress_func(void* delegate, curl_off_t total, curl_off_t downloaded, curl_off_t,
                  curl_off_t) {
  static_cast<VekUpdateDelegate*>(delegate)->SetProgress(total, downloaded);
  return 0;
}

void attachCurlOptions(void* curl) {
  // libcurl calls no progress function while NOPROGRESS keeps its default of 1.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress_func);
  // A raw pointer is enough: the download thread's closure owns the delegate too, and
  // downloadDidFail, which clears localSelf, is posted only after Download() has returned.
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, localSelf.get());
}

}  // namespace

// static
VekUpdate* VekUpdate::GetPlatformInstance() {
  // Separate instances still cannot run two updates at once, because the state is in localSelf and
  // not in the object.
  return new VekUpdateMac();
}

int VekUpdateMac::runInternal() {
  DCHECK(platform::IsMainThread());
  // A second update would race the first, which has started already.
  if (localSelf)
    return 3;
  // Must be set before downloadUpdate, since shared_from_this needs an owning shared pointer and
  // attachCurlOptions reads localSelf.
  localSelf = std::make_shared<VekUpdateDelegate>();
  return localSelf->downloadUpdate(address());
}

VekUpdateDelegate::VekUpdateDelegate() = default;

VekUpdateDelegate::~VekUpdateDelegate() = default;

int VekUpdateDelegate::downloadUpdate(const std::string& address) {
  DCHECK(platform::IsMainThread());
  // Set before the thread starts, because downloadDidFail uses it without testing that it is
  // there.
  left_presentation_ = KioskPresentation::Leave();
  if (ClientApplication* application = Application();
      application && application->downloadProgressWindow()) {
    application->downloadProgressWindow()->MakeKeyAndOrderFront();
  }
  // A total of 0 would be ignored, so 1 is passed: 0 / 1 shows as 0%.
  SetProgress(1, 0);
  std::thread([self = shared_from_this(), address] { self->local_download(address); }).detach();
  return 3;
}

void VekUpdateDelegate::local_download(const std::string& address) {
  // folder_ and downloadPath are written here, before the main thread is told, and not changed
  // afterwards, so later steps read them without a lock. When no folder can be made, the update
  // takes the same path as a failed download.
  folder_ = MakePrivateFolder();
  bool downloaded = false;
  if (!folder_.empty()) {
    downloadPath = client::file_util::JoinPath(folder_, kDownloadName);
    FileDownloader downloader(address, downloadPath);
    downloader.SetCurlOptCallback(attachCurlOptions);
    downloaded = downloader.Download();
  }
  const std::shared_ptr<VekUpdateDelegate> self = shared_from_this();
  if (!downloaded) {
    LOG4CXX_ERROR(logger, "Error downloading update: " << address);
    platform::Thread::Main().Perform([self] { self->downloadDidFail(); }, false);
    return;
  }
  platform::Thread::Main().Perform([self] { self->downloadDidFinish(); }, false);
  LOG4CXX_DEBUG(logger, "Update file downloaded successfully");
}

void VekUpdateDelegate::SetProgress(int64_t total, int64_t downloaded) {
  // This also keeps the total, by which updateDownloadUI divides, from becoming 0; it starts at 1.
  if (total == 0)
    return;
  {
    // Both counts change under one lock, so a fraction is never made from a new total and an old
    // count.
    std::lock_guard<std::mutex> lock(progress_lock_);
    sizeOfFileToBeDownloaded_ = total;
    numberOfBytlesAlreadyDownloaded_ = downloaded;
  }
  const std::shared_ptr<VekUpdateDelegate> self = shared_from_this();
  platform::Thread::Main().Perform([self] { self->updateDownloadUI(); }, false);
}

void VekUpdateDelegate::updateDownloadUI() {
  DCHECK(platform::IsMainThread());
  ClientApplication* application = Application();
  if (!application || !application->downloadProgressAmount())
    return;
  float fraction;
  {
    std::lock_guard<std::mutex> lock(progress_lock_);
    fraction = static_cast<float>(numberOfBytlesAlreadyDownloaded_) /
               static_cast<float>(sizeOfFileToBeDownloaded_);
  }
  // The cast drops the decimals: 2 of 3 bytes give 0.666, shown as 66%, while the bar gets the
  // fraction itself.
  application->downloadProgressAmount()->SetStringValue(
      std::to_string(static_cast<int>(fraction * 100)) + "%");
  application->downloadProgressBar()->SetDoubleValue(fraction);
}

// The posted closure still holds the delegate, so clearing localSelf at the end does not destroy
// it while this method runs.
void VekUpdateDelegate::downloadDidFail() {
  DCHECK(platform::IsMainThread());
  HideProgressWindow();
  left_presentation_->Restore();
  // The next request may start a new update.
  localSelf.reset();
}

void VekUpdateDelegate::downloadDidFinish() {
  DCHECK(platform::IsMainThread());
  HideProgressWindow();
  const std::string archive = client::file_util::JoinPath(folder_, kArchiveName);
  // A failed rename is not reported here: it becomes an empty path, which Unpack rejects, and the
  // user then sees kUnpackFailed.
  const bool moved = std::rename(downloadPath.c_str(), archive.c_str()) == 0;
  platform::Log::Write("Update has finished downloading. Showing dialog");
  platform::Alert alert;
  alert.SetMessageText("Downloading Update");
  alert.SetInformativeText("Download completed.");
  alert.AddButton("Quit and Install");
  // With a single button there is no choice to read from the response; the installation follows
  // however the alert is closed.
  alert.RunModal();
  platform::Log::Write("Processing update");
  // Without the archive the unpacking fails.
  std::thread([self = shared_from_this(), archive = moved ? archive : std::string()] {
    // Runs off the main thread because the tasks block until they end, and the main thread must
    // stay free for the error alert.
    self->unzipFile(archive);
  }).detach();
}

void VekUpdateDelegate::unzipFile(const std::string& archive_path) {
  if (const std::optional<std::string> failure = Install(archive_path)) {
    platform::Thread::Main().Perform(
        [self = shared_from_this(), message = *failure] { self->showErrorDialog(message); },
        true);
    return;
  }
  // The new browser takes the single-instance lock.
  VekConfiguration::get()->ReleaseLock();
  platform::Task browser;
  browser.SetExecutablePath(client::file_util::JoinPath(platform_info::installPath(), kNewBrowser));
  browser.SetArguments({"--vek-readiness"});
  std::string error;
  // A browser that does not start is only logged; this process ends either way.
  if (!browser.Launch(&error))
    platform::Log::Write(error);
  exit("success, done.");
}

std::optional<std::string> VekUpdateDelegate::Install(const std::string& archive_path) {
  // A sibling of the bundle: for "/Applications/A.app" the folder is "/Applications/.Updates".
  const std::string unpack_folder =
      (std::filesystem::path(platform_info::installPath()).parent_path() / ".Updates").string();
  if (!Unpack(archive_path, unpack_folder))
    return kUnpackFailed;
  const std::optional<std::string> script = VerifiedInstallScript(unpack_folder);
  if (!script)
    return kInstallFailed;
  platform::Task install;
  install.SetExecutablePath(*script);
  // The script runs from a copy; its package is where the archive put it.
  install.SetCurrentDirectory(client::file_util::JoinPath(unpack_folder, "updaterFolder"));
  const bool installed = RunAndWait(install);
  LogStatus(install);
  if (!installed)
    return kInstallFailed;
  return std::nullopt;
}

bool VekUpdateDelegate::Unpack(const std::string& archive_path,
                               const std::string& unpack_folder) {
  if (archive_path.empty())
    return false;
  platform::Log::Write("Removing .Updates folder if it exists");
  platform::Task remove;
  remove.SetExecutablePath("/bin/rm");
  // Files left from an earlier update would otherwise mix with this package and be checked as part
  // of it. With -f a folder that does not exist is no error.
  remove.SetArguments({"-rf", unpack_folder});
  RunAndWait(remove);

  platform::Task list;
  list.SetExecutablePath(kUnzip);
  // -Z -1 prints the bare entry names, one a line, and unpacks nothing, so the names can be judged
  // before a file is written.
  list.SetArguments({"-Z", "-1", archive_path});
  list.SetStandardOutputPath(client::file_util::JoinPath(folder_, kEntriesName));
  std::string entries;
  if (!RunAndWait(list) || !vek_update_package::ReadWithoutSymlinks(folder_, kEntriesName, &entries))
    return Refuse("its entries cannot be listed");
  if (const std::optional<std::string> entry = vek_update_package::FirstEscapingEntry(entries))
    return Refuse("the archive entry " + *entry + " lies outside .Updates");

  platform::Log::Write("Unzipping " + archive_path + " to " + unpack_folder);
  platform::Task unzip;
  unzip.SetExecutablePath(kUnzip);
  // -o overwrites without asking, as nobody could answer a prompt here.
  unzip.SetArguments({"-o", "-q", "-d", unpack_folder, archive_path});
  const bool unzipped = RunAndWait(unzip);
  LogStatus(unzip);
  if (!unzipped)
    return false;
  // The listing holds names only, and an entry with an ordinary name can still be a symlink, so
  // the types are checked on what was unpacked.
  if (const std::optional<std::string> file = vek_update_package::FirstSpecialFile(unpack_folder))
    return Refuse(*file + " is not a regular file or folder");
  return true;
}

// The reason for each failure goes to the log only; the caller turns nullopt into kInstallFailed
// for the user.
std::optional<std::string> VekUpdateDelegate::VerifiedInstallScript(
    const std::string& unpack_folder) {
  std::string script;
  std::string signature;
  if (!vek_update_package::ReadWithoutSymlinks(unpack_folder, kInstallScript, &script)) {
    Refuse(std::string("no install script ") + kInstallScript);
    return std::nullopt;
  }
  if (!vek_update_package::ReadWithoutSymlinks(unpack_folder, kInstallScriptSignature,
                                               &signature)) {
    Refuse(std::string("no signature ") + kInstallScriptSignature);
    return std::nullopt;
  }
  std::string error;
  if (!platform::CodeSignature::IsValid(
          script, signature, client::file_util::JoinPath(platform_info::installPath(), kSigningKey),
          &error)) {
    Refuse(error);
    return std::nullopt;
  }
  // What runs is the copy of the bytes just checked, where only this user can change it.
  const std::string copy = client::file_util::JoinPath(folder_, kInstallScriptCopy);
  // The write needs a name not yet taken, which holds because folder_ is new for each update.
  if (!vek_update_package::WritePrivateExecutable(copy, script)) {
    Refuse("the install script cannot be copied to " + copy);
    return std::nullopt;
  }
  return copy;
}

void VekUpdateDelegate::showErrorDialog(const std::string& message) {
  DCHECK(platform::IsMainThread());
  platform::Alert alert;
  alert.SetMessageText("Error");
  alert.SetInformativeText(message);
  alert.AddButton("Quit");
  alert.RunModal();
  exit(message);
}

void VekUpdateDelegate::exit(const std::string& message) {
  LOG4CXX_DEBUG(logger, "Exit called for: " << message);
  // Not exit(): its static destructors would run while the framework's threads still use
  // what they destroy.
  std::fflush(nullptr);
  // _exit does not flush stdio buffers, hence the fflush before it. The status is 0 after a failed
  // update too.
  _exit(0);
}
