#ifndef CEF_LIBCEF_NETWORK_DOWNLOAD_FOLDER_H_
#define CEF_LIBCEF_NETWORK_DOWNLOAD_FOLDER_H_

#include <memory>
#include <string>

namespace cef_internal {

// The private folder the engine writes downloads to until they are allowed and finished
// (each under its protocol guid); removed with everything in it when the last user lets go.
class DownloadFolder {
 public:
  // The folder in use, or a new one; null when none can be made. Any thread.
  static std::shared_ptr<DownloadFolder> Acquire();
  ~DownloadFolder();
  DownloadFolder(const DownloadFolder&) = delete;
  DownloadFolder& operator=(const DownloadFolder&) = delete;

  const std::string& path() const { return path_; }
  // Removes what the engine wrote for download `guid`, finished or not.
  void Remove(const std::string& guid) const;
  // Moves the finished download `guid` to `target`; false when it cannot.
  bool MoveOut(const std::string& guid, const std::string& target) const;

 private:
  explicit DownloadFolder(std::string path);

  const std::string path_;
};

// Where a download goes that its handler continued with an empty path: `suggested_name` in
// the user's download folder.
std::string DefaultDownloadPath(const std::string& suggested_name);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_DOWNLOAD_FOLDER_H_
