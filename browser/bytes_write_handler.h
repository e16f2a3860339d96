#ifndef BROWSER_BYTES_WRITE_HANDLER_H_
#define BROWSER_BYTES_WRITE_HANDLER_H_

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "include/cef_stream.h"

namespace client {

// Collects what a stream writer writes in one buffer that grows as needed. Any thread.
class BytesWriteHandler : public CefWriteHandler {
 public:
  // The buffer starts with `grow` bytes and grows by at least that much (at least 1).
  explicit BytesWriteHandler(size_t grow);
  BytesWriteHandler(const BytesWriteHandler&) = delete;
  BytesWriteHandler& operator=(const BytesWriteHandler&) = delete;

  // The bytes before the current position.
  std::string GetData();

  // CefWriteHandler methods:
  // All `n` items, or 0 (nothing written) when their size overflows or memory runs out.
  size_t Write(const void* ptr, size_t size, size_t n) override;
  // Only within the bytes written so far; from the end the offset counts as usual (negative
  // moves back).
  int Seek(int64_t offset, int whence) override;
  int64_t Tell() override;
  int Flush() override { return 0; }
  bool MayBlock() override { return false; }

 private:
  ~BytesWriteHandler() override;

  const size_t grow_;
  std::mutex mutex_;
  unsigned char* data_;
  size_t datasize_;
  size_t offset_ = 0;
  // The end of what was written: seeks stay before it.
  size_t written_ = 0;

  IMPLEMENT_REFCOUNTING(BytesWriteHandler);
};

}  // namespace client

#endif  // BROWSER_BYTES_WRITE_HANDLER_H_
