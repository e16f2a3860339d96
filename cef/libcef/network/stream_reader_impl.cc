/*
 * Reads streams from a copied memory block or from a stdio file, both with the item counts and
 * seek codes of fread and fseek. Each reader holds one position, shared by all its callers, and
 * its mutex makes single calls atomic. A Seek followed by a Read is two calls, so threads sharing
 * a reader must coordinate such pairs themselves.
 */
#include "libcef/network/stream_reader_impl.h"

#include <algorithm>
#include <cstring>

namespace cef_internal {

DataStreamReader::DataStreamReader(std::string data) : data_(std::move(data)) {}

size_t DataStreamReader::Read(void* ptr, size_t size, size_t n) {
  // Guards the division below.
  if (size == 0)
    return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // Whole items only: with 10 bytes, position 4 and size 4, one item is read and the position
  // becomes 8, leaving 2 bytes unread. Dividing the rest, not multiplying n by size, keeps a huge
  // n from overflowing.
  const size_t items = std::min(n, (data_.size() - position_) / size);
  std::memcpy(ptr, data_.data() + position_, items * size);
  position_ += items * size;
  return items;
}

int DataStreamReader::Seek(int64_t offset, int whence) {
  std::lock_guard<std::mutex> lock(mutex_);
  int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<int64_t>(position_);
  else if (whence == SEEK_END)
    base = static_cast<int64_t>(data_.size());
  else if (whence != SEEK_SET)
    return -1;
  int64_t target = 0;
  // The end itself is a legal target; a refused seek leaves the position unchanged, which keeps
  // the subtraction in Read from wrapping.
  if (__builtin_add_overflow(base, offset, &target) || target < 0 ||
      target > static_cast<int64_t>(data_.size()))
    return -1;
  position_ = static_cast<size_t>(target);
  return 0;
}

int64_t DataStreamReader::Tell() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int64_t>(position_);
}

int DataStreamReader::Eof() {
  std::lock_guard<std::mutex> lock(mutex_);
  // True as soon as the position reaches the end, whereas feof in the file reader needs a read
  // that ran into it.
  return position_ >= data_.size() ? 1 : 0;
}

FileStreamReader::FileStreamReader(FILE* file) : file_(file) {}

FileStreamReader::~FileStreamReader() {
  fclose(file_);
}

size_t FileStreamReader::Read(void* ptr, size_t size, size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  return fread(ptr, size, n, file_);
}

int FileStreamReader::Seek(int64_t offset, int whence) {
  std::lock_guard<std::mutex> lock(mutex_);
  return fseeko(file_, static_cast<off_t>(offset), whence);
}

int64_t FileStreamReader::Tell() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int64_t>(ftello(file_));
}

int FileStreamReader::Eof() {
  std::lock_guard<std::mutex> lock(mutex_);
  return feof(file_);
}

CefRefPtr<CefStreamReader> CreateStreamReaderForFile(const CefString& file_name) {
  FILE* file = fopen(file_name.ToString().c_str(), "rb");
  if (!file)
    return nullptr;
  return new FileStreamReader(file);
}

CefRefPtr<CefStreamReader> CreateStreamReaderForData(void* data, size_t size) {
  if (!data && size > 0)
    return nullptr;
  return new DataStreamReader(std::string(static_cast<const char*>(data), size));
}

}  // namespace cef_internal
