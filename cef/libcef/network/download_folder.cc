/*
 * Gives downloads a shared temporary folder, and moves finished files out of it to their
 * destination. The folder lives as long as someone holds it: the global reference is weak, so the
 * last holder's release deletes the directory with everything in it, and the next request makes a
 * new one.
 */
#include "libcef/network/download_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "include/base/cef_logging.h"

namespace cef_internal {
namespace {

std::mutex g_mutex;
std::weak_ptr<DownloadFolder> g_folder;

}  // namespace

std::shared_ptr<DownloadFolder> DownloadFolder::Acquire() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (auto folder = g_folder.lock())
    return folder;
  std::error_code error;
  std::string pattern =
      (std::filesystem::temp_directory_path(error) / "vek-downloads-XXXXXX").string();
  // The error is tested first because a failed lookup yields an empty path, which would make the
  // pattern relative to the working directory. mkdtemp replaces the X's in place, so `pattern`
  // then holds the real name.
  if (error || !mkdtemp(pattern.data())) {
    LOG(ERROR) << "Cannot make a folder for downloads";
    return nullptr;
  }
  std::shared_ptr<DownloadFolder> folder(new DownloadFolder(pattern));
  g_folder = folder;
  return folder;
}

DownloadFolder::DownloadFolder(std::string path) : path_(std::move(path)) {}

DownloadFolder::~DownloadFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void DownloadFolder::Remove(const std::string& guid) const {
  std::error_code error;
  const std::filesystem::path folder(path_);
  // A missing file is no error here, so both the finished and the partial name can be tried
  // without knowing which exists.
  std::filesystem::remove(folder / guid, error);
  std::filesystem::remove(folder / (guid + ".crdownload"), error);
}

bool DownloadFolder::MoveOut(const std::string& guid, const std::string& target) const {
  const std::filesystem::path source = std::filesystem::path(path_) / guid;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
  // The outcome of creating the directories is overwritten here, so only the move itself decides
  // the result.
  std::filesystem::rename(source, target, error);
  if (error) {
    // Another file system: copy, then drop the engine's file.
    error.clear();
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                               error);
    // Remove keeps an error code of its own, so the copy's result survives for the return value.
    Remove(guid);
  }
  return !error;
}

std::string DefaultDownloadPath(const std::string& suggested_name) {
  const char* home = getenv("HOME");
  const std::filesystem::path folder =
      std::filesystem::path(home && *home ? home : "/tmp") / "Downloads";
  // Only the last path component is kept: with HOME set to /home/u, "a/b.pdf" gives
  // /home/u/Downloads/b.pdf, and "a/" has no file name and becomes "download".
  const std::string name = std::filesystem::path(suggested_name).filename().string();
  return (folder / (name.empty() ? "download" : name)).string();
}

}  // namespace cef_internal
