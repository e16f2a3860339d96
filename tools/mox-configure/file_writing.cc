/*
 * Replaces files so that a reader finds either the old contents or the new, never a part.
 * ReplaceFile prepares a temporary file in the target's folder, gives it the right permissions,
 * has WriteWholeFile fill, flush and close it, and renames it over the target. Failures before the
 * rename remove the temporary file.
 */
#include "tools/mox-configure/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

bool Fail(std::string* error, const std::string& what, int error_number) {
  *error = what + ": " + std::strerror(error_number);
  return false;
}

// What open() gives a file it creates: 0666 less the umask.
mode_t NewFileMode() {
  // The umask can be read only by setting it, so it is put back at once. With 022 the result is
  // 0666 & ~022 = 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Gives the new file at `fd` the permissions and, where this process may, the owner of the
// file at `path`; a new file's usual permissions when there is none.
bool TakeOverPermissions(int fd, const std::string& path) {
  struct stat old;
  if (stat(path.c_str(), &old) != 0)
    return fchmod(fd, NewFileMode()) == 0;
  (void)!fchown(fd, old.st_uid, old.st_gid);
  // Set after the owner, because changing the owner can clear the set-user-ID and set-group-ID
  // bits. A refused change of owner is accepted.
  return fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool WriteWholeFile(int fd, const std::string& text) {
  FILE* file = fdopen(fd, "w");
  if (!file) {
    close(fd);
    return false;
  }
  // fflush must precede fsync, which knows nothing of bytes still in the stream's buffer.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                       std::fflush(file) == 0 && fsync(fd) == 0;
  // fclose stands first so that it runs even when writing failed; it closes `fd` too.
  return std::fclose(file) == 0 && written;
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string* error) {
  const std::filesystem::path target(path);
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : ".";
  // In the same folder, because rename cannot cross file systems: "/a/b.json" gives
  // "/a/.b.json.XXXXXX".
  std::string temporary = folder + "/." + target.filename().string() + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return Fail(error, "Cannot create a file in " + folder, errno);
  if (!TakeOverPermissions(fd, path)) {
    // Saved before the cleanup calls, which may change errno.
    const int error_number = errno;
    close(fd);
    unlink(temporary.c_str());
    return Fail(error, "Cannot set the permissions of " + temporary, error_number);
  }
  // WriteWholeFile has closed `fd` in either case, so this branch only unlinks.
  if (!WriteWholeFile(fd, text) || rename(temporary.c_str(), path.c_str()) != 0) {
    const int error_number = errno;
    unlink(temporary.c_str());
    return Fail(error, "Cannot write " + path, error_number);
  }
  // Flushes the folder entry that the rename changed. The new contents are already in place, so a
  // failure here is not reported.
  const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd >= 0) {
    fsync(folder_fd);
    close(folder_fd);
  }
  return true;
}
