/*
 * Reads whole files in pieces under a size limit and takes paths apart or joins them as plain
 * text. The path helpers do not touch the disk.
 */
#include "common/file_util.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "include/cef_task.h"

namespace client::file_util {

namespace {

constexpr size_t kReadPieceSize = 65536;

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};

}  // namespace

bool ReadFileToString(const std::string& path,
                      std::string* contents,
                      size_t max_size) {
  // Reads block; keep them off the threads that must stay responsive.
  if (CefCurrentlyOn(TID_UI) || CefCurrentlyOn(TID_IO))
    return false;

  // Cleared before opening, so a failed open leaves no old text behind.
  if (contents)
    contents->clear();
  std::unique_ptr<FILE, FileCloser> file(fopen(path.c_str(), "rb"));
  if (!file)
    return false;

  auto buffer = std::make_unique<char[]>(kReadPieceSize);
  size_t total = 0;
  size_t length;
  while ((length = fread(buffer.get(), 1, kReadPieceSize, file.get())) > 0) {
    // The total never exceeds max_size, so this cannot wrap around. With a limit of 100000 the
    // first full piece leaves room for 34464 bytes; one byte more ends the read with false, and
    // the first 100000 bytes stay in contents.
    const size_t room = max_size - total;
    const size_t kept = std::min(length, room);
    if (contents)
      contents->append(buffer.get(), kept);
    total += kept;
    if (kept < length)
      return false;
  }
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  return !ferror(file.get());
}

std::string JoinPath(const std::string& path1, const std::string& path2) {
  if (path1.empty())
    return path2;
  if (path2.empty())
    return path1;

  std::string result = path1;
  if (result.back() != '/')
    result += '/';
  if (path2.front() == '/')
    result.append(path2, 1);
  else
    result += path2;
  return result;
}

std::string GetFileExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos)
    return std::string();
  return path.substr(dot + 1);
}

}  // namespace client::file_util
