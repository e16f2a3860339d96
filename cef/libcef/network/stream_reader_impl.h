#ifndef CEF_LIBCEF_NETWORK_STREAM_READER_IMPL_H_
#define CEF_LIBCEF_NETWORK_STREAM_READER_IMPL_H_

#include <cstdio>
#include <mutex>
#include <string>

#include "include/cef_stream.h"

namespace cef_internal {

// A CefStreamReader over a copy of a block of memory.
class DataStreamReader : public CefStreamReader {
 public:
  explicit DataStreamReader(std::string data);
  DataStreamReader(const DataStreamReader&) = delete;
  DataStreamReader& operator=(const DataStreamReader&) = delete;

  // CefStreamReader methods:
  size_t Read(void* ptr, size_t size, size_t n) override;
  int Seek(int64_t offset, int whence) override;
  int64_t Tell() override;
  int Eof() override;
  bool MayBlock() override { return false; }

 private:
  std::mutex mutex_;
  const std::string data_;
  size_t position_ = 0;

  IMPLEMENT_REFCOUNTING(DataStreamReader);
};

// A CefStreamReader over an open file, closed with the reader.
class FileStreamReader : public CefStreamReader {
 public:
  explicit FileStreamReader(FILE* file);
  FileStreamReader(const FileStreamReader&) = delete;
  FileStreamReader& operator=(const FileStreamReader&) = delete;

  // CefStreamReader methods:
  size_t Read(void* ptr, size_t size, size_t n) override;
  int Seek(int64_t offset, int whence) override;
  int64_t Tell() override;
  int Eof() override;
  bool MayBlock() override { return true; }

 private:
  ~FileStreamReader() override;

  std::mutex mutex_;
  FILE* const file_;

  IMPLEMENT_REFCOUNTING(FileStreamReader);
};

// The entry points CefStreamReader::CreateForFile and CreateForData.
CefRefPtr<CefStreamReader> CreateStreamReaderForFile(const CefString& file_name);
CefRefPtr<CefStreamReader> CreateStreamReaderForData(void* data, size_t size);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_STREAM_READER_IMPL_H_
