#include "shared/vek_configuration_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vek_configuration_file {

namespace {

std::string Reason(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

// The file a symbolic link names, so that the link itself stays.
std::string Target(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAt(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = pwrite(fd, text.data() + written, text.size() - written,
                             static_cast<off_t>(written));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Overwrites the open file; a shorter text is first padded with blanks to the
// old length, so that the file holds the whole old or the whole new text (and
// trailing blanks) until it is cut to length.
ReplaceResult RewriteInPlace(int fd, const std::string& text,
                             std::string* error) {
  struct stat old;
  if (fstat(fd, &old) != 0) {
    *error = Reason("cannot read the file's size", errno);
    return ReplaceResult::kFailed;
  }
  std::string padded = text;
  if (static_cast<off_t>(padded.size()) < old.st_size)
    padded.resize(static_cast<size_t>(old.st_size), ' ');
  if (!WriteAt(fd, padded) || fsync(fd) != 0) {
    *error = Reason("cannot write the file in place", errno);
    return ReplaceResult::kFailed;
  }
  if (ftruncate(fd, static_cast<off_t>(text.size())) != 0 || fsync(fd) != 0) {
    *error = Reason("cannot cut the file to length", errno);
    return ReplaceResult::kFailed;
  }
  return ReplaceResult::kRewrittenInPlace;
}

// Writes |text| to a new file beside |path| and renames it over |path|.
bool ReplaceByRename(const std::string& path, const std::string& text,
                     int old_fd, int* folder_error, std::string* error) {
  const std::string folder = FolderOf(path);
  std::string temporary = folder + "/." + path.substr(folder.size() + 1) +
                          ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *folder_error = errno;
    *error = Reason("cannot create a file in " + folder, errno);
    return false;
  }
  mode_t mode = S_IRUSR | S_IWUSR;
  struct stat old;
  if (old_fd >= 0 && fstat(old_fd, &old) == 0) {
    mode = old.st_mode & 07777;
    // Keeps the owner where the process may give files away (as root).
    (void)!fchown(fd, old.st_uid, old.st_gid);
  }
  bool written = fchmod(fd, mode) == 0 && WriteAt(fd, text) && fsync(fd) == 0;
  const int write_error = errno;
  written = close(fd) == 0 && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    *error = Reason("cannot write " + temporary, written ? errno : write_error);
    unlink(temporary.c_str());
    return false;
  }
  const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);
    close(folder_fd);
  }
  return true;
}

}  // namespace

ReplaceResult Replace(const std::string& path,
                      const std::string& text,
                      std::string* error) {
  const std::string target = Target(path);
  // Opening for writing proves the file may be changed, and serves the
  // fallback; a missing file is made new.
  const int old_fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (old_fd < 0 && errno != ENOENT) {
    *error = Reason("cannot write " + target, errno);
    return ReplaceResult::kFailed;
  }
  int folder_error = 0;
  ReplaceResult result = ReplaceResult::kReplaced;
  if (!ReplaceByRename(target, text, old_fd, &folder_error, error)) {
    const bool folder_refused = folder_error == EACCES || folder_error == EPERM;
    result = old_fd >= 0 && folder_refused
                 ? RewriteInPlace(old_fd, text, error)
                 : ReplaceResult::kFailed;
  }
  if (old_fd >= 0)
    close(old_fd);
  return result;
}

}  // namespace vek_configuration_file
