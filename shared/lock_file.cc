/*
 * Lets one process at a time hold a POSIX record lock on kx.lock. Lock ensures the file exists,
 * opens it and tries the lock without waiting. The descriptor stays in fd_, because closing it
 * releases the lock.
 */
#include "shared/lock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <fstream>
#include <utility>

#include "mac/VekTessary/Source/platform_info.h"

namespace client {

LockFile::LockFile() : LockFile(platform_info::configPath()) {}

LockFile::LockFile(std::string folder) : folder_(std::move(folder)) {}

LockFile::~LockFile() {
  Unlock();
}

void LockFile::Unlock() {
  if (fd_ != -1)
    close(fd_);
  fd_ = -1;
}

std::string LockFile::Filename() const {
  return folder_ + "/kx.lock";
}

bool LockFile::FindOrCreateFile() {
  namespace fs = boost::filesystem;
  const fs::path path(Filename());
  boost::system::error_code status_error;
  const fs::file_status status = fs::status(path, status_error);
  // A missing file also sets the error code, so that case passes and is created below.
  if (status_error && status.type() != fs::file_not_found)
    return false;
  if (!fs::exists(status)) {
    std::ofstream create(path.string(), std::ios::app);
    if (!create)
      return false;
  }
  boost::system::error_code permissions_error;
  fs::permissions(path, fs::all_all, permissions_error);
  return !permissions_error;
}

bool LockFile::Lock() {
  if (!FindOrCreateFile())
    return true;

  int fd;
  do {
    fd = open(Filename().c_str(), O_RDWR | O_CLOEXEC);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1)
    return true;
  // Closing any descriptor of a file drops all the process's record locks on it, so the old one
  // must go before the new lock is taken.
  if (fd_ != -1)
    close(fd_);
  fd_ = fd;

  struct flock whole_file = {};
  whole_file.l_type = F_WRLCK;
  whole_file.l_whence = SEEK_SET;
  whole_file.l_start = 0;
  // Length 0 means up to the end of the file, whatever its size.
  whole_file.l_len = 0;
  int result;
  do {
    result = fcntl(fd_, F_SETLK, &whole_file);
  } while (result == -1 && errno == EINTR);
  return result != -1 || (errno != EAGAIN && errno != EACCES);
}

}  // namespace client
