#ifndef COMMON_FILE_UTIL_H_
#define COMMON_FILE_UTIL_H_

#include <cstddef>
#include <limits>
#include <string>

namespace client::file_util {

// Reads the file at |path| into |contents| (may be null), keeping at most
// |max_size| bytes. False on CEF's UI or IO thread, when the file cannot be
// opened, when it is larger than |max_size| or on a read error.
bool ReadFileToString(const std::string& path,
                      std::string* contents,
                      size_t max_size = std::numeric_limits<size_t>::max());

// Joins two path parts with exactly one "/" between them.
std::string JoinPath(const std::string& path1, const std::string& path2);

// The text after the last "." of |path|, empty when there is none.
std::string GetFileExtension(const std::string& path);

}  // namespace client::file_util

#endif  // COMMON_FILE_UTIL_H_
