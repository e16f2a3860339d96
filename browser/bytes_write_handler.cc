/*
 * Stores written bytes in one heap block, with a position that Write advances and Seek moves, and
 * a separate end mark that limits seeking. One mutex guards them all, so each call sees a
 * consistent state. The position never passes the end mark, nor the end mark the block's size.
 */
#include "browser/bytes_write_handler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace client {

BytesWriteHandler::BytesWriteHandler(size_t grow)
    : grow_(std::max<size_t>(grow, 1)),
      data_(static_cast<unsigned char*>(std::malloc(grow_))),
      datasize_(data_ ? grow_ : 0) {}

BytesWriteHandler::~BytesWriteHandler() {
  std::free(data_);
}

std::string BytesWriteHandler::GetData() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::string(reinterpret_cast<const char*>(data_), offset_);
}

size_t BytesWriteHandler::Write(const void* ptr, size_t size, size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t length = 0;
  size_t end = 0;
  if (__builtin_mul_overflow(size, n, &length) || __builtin_add_overflow(offset_, length, &end))
    return 0;
  // An exact fit grows too: with 4 bytes allocated, `grow_` 4 and position 2, writing 2 gives end
  // 4 and a new size of 8.
  if (end >= datasize_) {
    size_t new_size = 0;
    if (__builtin_add_overflow(datasize_, std::max(grow_, length), &new_size))
      return 0;
    auto* grown = static_cast<unsigned char*>(std::realloc(data_, new_size));
    // A failed realloc leaves the old block valid, so earlier bytes and the position survive.
    if (!grown)
      return 0;
    data_ = grown;
    datasize_ = new_size;
  }
  if (length > 0)
    std::memcpy(data_ + offset_, ptr, length);
  offset_ = end;
  // After 10 bytes, a seek to 2 and a write of 3, the position is 5 but the end stays 10.
  written_ = std::max(written_, offset_);
  return n;
}

int BytesWriteHandler::Seek(int64_t offset, int whence) {
  std::lock_guard<std::mutex> lock(mutex_);
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      base = static_cast<int64_t>(offset_);
      break;
    case SEEK_END:
      base = static_cast<int64_t>(written_);
      break;
    default:
      return -1;
  }
  int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < 0 ||
      target > static_cast<int64_t>(written_))
    return -1;
  offset_ = static_cast<size_t>(target);
  return 0;
}

int64_t BytesWriteHandler::Tell() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int64_t>(offset_);
}

}  // namespace client
