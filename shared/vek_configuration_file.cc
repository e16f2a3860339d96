#include "shared/vek_configuration_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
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

// Reads at most |limit| bytes of |fd| into |text|; false on a read error.
bool ReadUpTo(int fd, size_t limit, std::string* text) {
  char chunk[64 * 1024];
  while (text->size() < limit) {
    const ssize_t n =
        read(fd, chunk, std::min(sizeof(chunk), limit - text->size()));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      break;
    text->append(chunk, static_cast<size_t>(n));
  }
  return true;
}

// |prefix| followed by six letters or digits, as mkstemp fills them in.
bool IsTemporaryName(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(name.begin() + prefix.size(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Writes |text| to a new file beside |path| and renames it over |path|.
bool ReplaceByRename(const std::string& path, const std::string& text,
                     int old_fd, std::string* error) {
  const std::string folder = FolderOf(path);
  std::string temporary = folder + "/." + path.substr(folder.size() + 1) +
                          ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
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

ReadResult Read(const std::string& path, std::string* text,
                std::string* error) {
  text->clear();
  // Non-blocking, so that a FIFO without a writer cannot hold the open.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return ReadResult::kMissing;
  struct stat file;
  ReadResult result = ReadResult::kRead;
  if (fstat(fd, &file) != 0) {
    result = ReadResult::kMissing;
  } else if (!S_ISREG(file.st_mode)) {
    *error = "not a regular file";
    result = ReadResult::kRefused;
  } else if (!ReadUpTo(fd, kMaxFileSize + 1, text)) {
    result = ReadResult::kMissing;
  } else if (text->size() > kMaxFileSize) {
    *error = "larger than " + std::to_string(kMaxFileSize) + " bytes";
    result = ReadResult::kRefused;
  }
  if (result != ReadResult::kRead)
    text->clear();
  close(fd);
  return result;
}

bool Replace(const std::string& path, const std::string& text,
             std::string* error) {
  const std::string target = Target(path);
  // Opening for writing proves the file may be changed; its permissions and
  // owner go to the new one. A missing file is made new.
  const int old_fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (old_fd < 0 && errno != ENOENT) {
    *error = Reason("cannot write " + target, errno);
    return false;
  }
  const bool replaced = ReplaceByRename(target, text, old_fd, error);
  if (old_fd >= 0)
    close(old_fd);
  return replaced;
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& path) {
  const std::string target = Target(path);
  const std::string folder = FolderOf(target);
  const std::string prefix = "." + target.substr(folder.size() + 1) + ".";
  std::vector<std::string> removed;
  DIR* entries = opendir(folder.c_str());
  if (!entries)
    return removed;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    const std::string stale = folder + "/" + name;
    struct stat file;
    if (IsTemporaryName(name, prefix) && lstat(stale.c_str(), &file) == 0 &&
        S_ISREG(file.st_mode) && unlink(stale.c_str()) == 0) {
      removed.push_back(stale);
    }
  }
  closedir(entries);
  return removed;
}

}  // namespace vek_configuration_file
