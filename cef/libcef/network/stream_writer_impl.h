#ifndef CEF_LIBCEF_NETWORK_STREAM_WRITER_IMPL_H_
#define CEF_LIBCEF_NETWORK_STREAM_WRITER_IMPL_H_

#include <cstdio>
#include <mutex>

#include "include/cef_stream.h"

namespace cef_internal {

// A CefStreamWriter over a file it made, closed with the writer.
class FileStreamWriter : public CefStreamWriter {
 public:
  explicit FileStreamWriter(FILE* file);
  FileStreamWriter(const FileStreamWriter&) = delete;
  FileStreamWriter& operator=(const FileStreamWriter&) = delete;

  // CefStreamWriter methods:
  size_t Write(const void* ptr, size_t size, size_t n) override;
  int Seek(int64_t offset, int whence) override;
  int64_t Tell() override;
  int Flush() override;
  bool MayBlock() override { return true; }

 private:
  ~FileStreamWriter() override;

  std::mutex mutex_;
  FILE* const file_;

  IMPLEMENT_REFCOUNTING(FileStreamWriter);
};

// A CefStreamWriter that hands every call to a CefWriteHandler.
class HandlerStreamWriter : public CefStreamWriter {
 public:
  explicit HandlerStreamWriter(CefRefPtr<CefWriteHandler> handler) : handler_(handler) {}

  // CefStreamWriter methods:
  size_t Write(const void* ptr, size_t size, size_t n) override;
  int Seek(int64_t offset, int whence) override;
  int64_t Tell() override;
  int Flush() override;
  bool MayBlock() override;

 private:
  const CefRefPtr<CefWriteHandler> handler_;

  IMPLEMENT_REFCOUNTING(HandlerStreamWriter);
};

// The entry points CefStreamWriter::CreateForFile and CreateForHandler.
CefRefPtr<CefStreamWriter> CreateStreamWriterForFile(const CefString& file_name);
CefRefPtr<CefStreamWriter> CreateStreamWriterForHandler(CefRefPtr<CefWriteHandler> handler);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_NETWORK_STREAM_WRITER_IMPL_H_
