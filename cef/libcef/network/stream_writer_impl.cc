/*
 * Writes streams either to a newly created file or to a client's handler. The file writer owns its
 * FILE, serializes calls with a mutex and closes it on destruction; the handler writer forwards
 * each call and adds no lock, so ordering between threads is left to the handler.
 */
#include "libcef/network/stream_writer_impl.h"

#include <fcntl.h>
#include <unistd.h>

namespace cef_internal {

FileStreamWriter::FileStreamWriter(FILE* file) : file_(file) {}

FileStreamWriter::~FileStreamWriter() {
  fclose(file_);
}

size_t FileStreamWriter::Write(const void* ptr, size_t size, size_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counts items, not bytes; the data may sit in the stdio buffer until Flush or the closing
  // fclose.
  return fwrite(ptr, size, n, file_);
}

int FileStreamWriter::Seek(int64_t offset, int whence) {
  std::lock_guard<std::mutex> lock(mutex_);
  return fseeko(file_, static_cast<off_t>(offset), whence);
}

int64_t FileStreamWriter::Tell() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int64_t>(ftello(file_));
}

int FileStreamWriter::Flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  return fflush(file_);
}

size_t HandlerStreamWriter::Write(const void* ptr, size_t size, size_t n) {
  return handler_->Write(ptr, size, n);
}

int HandlerStreamWriter::Seek(int64_t offset, int whence) {
  return handler_->Seek(offset, whence);
}

int64_t HandlerStreamWriter::Tell() {
  return handler_->Tell();
}

int HandlerStreamWriter::Flush() {
  return handler_->Flush();
}

bool HandlerStreamWriter::MayBlock() {
  return handler_->MayBlock();
}

CefRefPtr<CefStreamWriter> CreateStreamWriterForFile(const CefString& file_name) {
  // A new file only: an existing one, or a link planted in its place, is never written.
  const int fd = open(file_name.ToString().c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0)
    return nullptr;
  FILE* file = fdopen(fd, "wb");
  // A failed fdopen doesn't take over the descriptor, so it must be closed here. On success the
  // FILE owns it, and fclose alone closes it.
  if (!file) {
    close(fd);
    return nullptr;
  }
  return new FileStreamWriter(file);
}

CefRefPtr<CefStreamWriter> CreateStreamWriterForHandler(CefRefPtr<CefWriteHandler> handler) {
  // A null handler gives no writer, which lets HandlerStreamWriter use handler_ unchecked.
  return handler ? new HandlerStreamWriter(handler) : nullptr;
}

}  // namespace cef_internal
