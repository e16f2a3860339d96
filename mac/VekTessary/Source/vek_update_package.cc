/*
 * Checks an unpacked or listed archive and moves file contents in and out without following
 * symlinks. The two First... functions return the first offender, so nothing means the check
 * passed. The read and write functions work on descriptors that Fd closes on every return path.
 */
#include "mac/VekTessary/Source/vek_update_package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

namespace vek_update_package {

namespace {

namespace fs = std::filesystem;

// Empty parts are kept: "a//b" gives "a", "" and "b", and "a/" ends with an empty part.
std::vector<std::string> Parts(const std::string& name, const char* separators) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find_first_of(separators, start), name.size());
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Only a whole ".." part counts: "a/../b" escapes, although it would resolve inside the folder,
// while "a..b" does not.
bool Escapes(const std::string& name) {
  if (name.empty())
    return false;
  if (name.front() == '/' || name.front() == '\\')
    return true;
  for (const std::string& part : Parts(name, "/\\")) {
    if (part == "..")
      return true;
  }
  return false;
}

// A descriptor that closes itself.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ != -1)
      close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // After the swap the temporary holds the old descriptor and closes it at the end of the
  // statement.
  Fd& operator=(Fd&& other) {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAll(int fd, std::string* contents) {
  contents->clear();
  char buffer[16384];
  for (;;) {
    // A read interrupted by a signal (EINTR) is tried again; after another error the contents may
    // be partial.
    const ssize_t got = read(fd, buffer, sizeof(buffer));
    if (got == 0)
      return true;
    if (got < 0 && errno != EINTR)
      return false;
    if (got > 0)
      contents->append(buffer, static_cast<size_t>(got));
  }
}

bool WriteAll(int fd, const std::string& contents) {
  size_t written = 0;
  while (written < contents.size()) {
    // write may take fewer bytes than asked, so each round goes on from the count already written.
    const ssize_t put = write(fd, contents.data() + written, contents.size() - written);
    if (put < 0 && errno != EINTR)
      return false;
    if (put > 0)
      written += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

std::optional<std::string> FirstEscapingEntry(const std::string& listing) {
  std::istringstream lines(listing);
  std::string name;
  while (std::getline(lines, name)) {
    if (Escapes(name))
      return name;
  }
  return std::nullopt;
}

std::optional<std::string> FirstSpecialFile(const std::string& folder) {
  std::error_code error;
  fs::recursive_directory_iterator entry(folder, error);
  if (error)
    return folder;
  for (; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    if (error)
      return folder;
    // symlink_status looks at the link itself, where status would report its target.
    const fs::file_type type = entry->symlink_status(error).type();
    if (error || (type != fs::file_type::regular && type != fs::file_type::directory))
      return entry->path().string();
  }
  // A failed increment leaves the end iterator and so ends the loop, which is why the error is
  // tested again here.
  return error ? std::optional<std::string>(folder) : std::nullopt;
}

bool ReadWithoutSymlinks(const std::string& folder, const std::string& relative_path,
                         std::string* contents) {
  Fd current(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const std::vector<std::string> parts = Parts(relative_path, "/");
  for (size_t index = 0; index < parts.size() && current.get() != -1; ++index) {
    // A pipe in place of the file must not block the read.
    const int flags = index + 1 < parts.size() ? O_DIRECTORY : O_NONBLOCK;
    // Each part is opened relative to the folder before it, because O_NOFOLLOW guards only the
    // last part of a path.
    current = Fd(openat(current.get(), parts[index].c_str(),
                        O_RDONLY | O_NOFOLLOW | O_CLOEXEC | flags));
  }
  struct stat status;
  // The type is taken from the open descriptor, so the file tested is the file read.
  return current.get() != -1 && fstat(current.get(), &status) == 0 &&
         S_ISREG(status.st_mode) && ReadAll(current.get(), contents);
}

bool WritePrivateExecutable(const std::string& path, const std::string& contents) {
  // O_EXCL makes an existing file a failure instead of reusing it with its old mode.
  Fd file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
  return file.get() != -1 && WriteAll(file.get(), contents);
}

}  // namespace vek_update_package
