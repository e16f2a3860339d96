#ifndef SHARED_VEK_CONFIGURATION_FILE_H_
#define SHARED_VEK_CONFIGURATION_FILE_H_

#include <cstddef>
#include <string>
#include <vector>

// Reading the configuration file without blocking on it, and replacing it so
// that it is never seen truncated or half written.
namespace vek_configuration_file {

// The largest configuration file read, in bytes.
inline constexpr size_t kMaxFileSize = 1024 * 1024;

enum class ReadResult {
  kRead,     // |text| holds the whole file
  kMissing,  // no file, or one that cannot be opened: |text| is empty
  kRefused,  // not a regular file, or larger than kMaxFileSize
};

// Reads the regular file at |path| (a link is followed) into |text|. Never
// waits on a FIFO or a device and reads no more than kMaxFileSize and one
// byte. |error| gets the reason for kRefused.
ReadResult Read(const std::string& path, std::string* text, std::string* error);

// Gives the file at |path| the contents |text|: a new file is made beside it
// with the old file's permissions (0600 when there was none), flushed to disk
// and renamed over it. The file is never written in place: when no new file
// can be made beside it, false, and the old file is as it was. |error| gets
// the reason of a failure.
bool Replace(const std::string& path, const std::string& text,
             std::string* error);

// Removes the new files that a Replace of |path| ended before its rename
// left beside it (the file's name after a dot, then a dot and six letters or
// digits); only regular files. Call it only while no other process may be
// replacing the file. The names of the files removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& path);

}  // namespace vek_configuration_file

#endif  // SHARED_VEK_CONFIGURATION_FILE_H_
