#ifndef MAC_VEKTESSARY_SOURCE_VEK_UPDATE_MAC_H_
#define MAC_VEKTESSARY_SOURCE_VEK_UPDATE_MAC_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "mac/VekTessary/Source/kiosk_presentation.h"
#include "shared/vek_update.h"

// The self-update of this platform, carried out by a VekUpdateDelegate; one at a time.
class VekUpdateMac : public VekUpdate {
 protected:
  // VekUpdate methods:
  int runInternal() override;
};

// One update: leaves the kiosk presentation and shows the download's progress, asks the user
// to install once the package is here, unpacks and checks it, runs its signed install
// script, starts the new browser and ends the process. A failed download puts the kiosk
// presentation back; any later failure ends the process after an error alert.
class VekUpdateDelegate : public std::enable_shared_from_this<VekUpdateDelegate> {
 public:
  VekUpdateDelegate();
  ~VekUpdateDelegate();
  VekUpdateDelegate(const VekUpdateDelegate&) = delete;
  VekUpdateDelegate& operator=(const VekUpdateDelegate&) = delete;

  // Main thread: leaves the kiosk presentation, shows the progress window at 0% and fetches
  // `address` on a background thread; 3.
  int downloadUpdate(const std::string& address);
  // Download thread: fetches `address` into a folder of this process's own.
  void local_download(const std::string& address);
  // Download thread: keeps the transfer's byte counts and has the main thread show them;
  // nothing while the total is not known (0).
  void SetProgress(int64_t total, int64_t downloaded);
  // Main thread: the progress text ("25%") and bar (0 to 1) from the byte counts.
  void updateDownloadUI();
  // Main thread: the package is here; asks the user, then unzipFile on a thread of its own.
  void downloadDidFinish();
  // Its own thread: unpacks and installs the archive, starts the new browser and ends the
  // process; on failure the error alert on the main thread ends it.
  void unzipFile(const std::string& archive_path);
  // Main thread: the "Error" alert with `message`, then exit.
  void showErrorDialog(const std::string& message);
  // Any thread: ends the process at once with status 0.
  [[noreturn]] void exit(const std::string& message);

 private:
  void downloadDidFail();
  // The text of the error alert, or nothing once the install script has run.
  std::optional<std::string> Install(const std::string& archive_path);
  bool Unpack(const std::string& archive_path, const std::string& unpack_folder);
  std::optional<std::string> VerifiedInstallScript(const std::string& unpack_folder);

  // The folder of this update's own files (mode 0700); set by local_download.
  std::string folder_;
  // The downloaded file.
  std::string downloadPath;
  std::optional<KioskPresentation> left_presentation_;
  std::mutex progress_lock_;
  int64_t numberOfBytlesAlreadyDownloaded_ = 0;
  int64_t sizeOfFileToBeDownloaded_ = 1;
};

#endif  // MAC_VEKTESSARY_SOURCE_VEK_UPDATE_MAC_H_
