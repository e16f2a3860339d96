#ifndef CEF_INCLUDE_CEF_STREAM_H_
#define CEF_INCLUDE_CEF_STREAM_H_

#include <cstddef>
#include <cstdint>

#include "include/cef_base.h"

// Reads bytes from a file or a block of memory. One thread at a time.
class CefStreamReader : public virtual CefBaseRefCounted {
 public:
  // A reader of the file `file_name`; null when it cannot be opened.
  static CefRefPtr<CefStreamReader> CreateForFile(const CefString& file_name);
  // A reader of a copy of the `size` bytes at `data`.
  static CefRefPtr<CefStreamReader> CreateForData(void* data, size_t size);

  // Reads up to `n` items of `size` bytes into `ptr`; returns the number of items read.
  virtual size_t Read(void* ptr, size_t size, size_t n) = 0;
  // Moves to `offset` from SEEK_SET, SEEK_CUR or SEEK_END (`whence`); 0 on success.
  virtual int Seek(int64_t offset, int whence) = 0;
  // The current position.
  virtual int64_t Tell() = 0;
  // Non-zero at the end.
  virtual int Eof() = 0;
  // True when reads may block (a file).
  virtual bool MayBlock() = 0;
};

// What a stream writer made with CefStreamWriter::CreateForHandler writes into. May be called
// on any thread; an implementation that keeps state guards it.
class CefWriteHandler : public virtual CefBaseRefCounted {
 public:
  // Writes `n` items of `size` bytes from `ptr`; returns the number of items written.
  virtual size_t Write(const void* ptr, size_t size, size_t n) = 0;
  // Moves to `offset` from SEEK_SET, SEEK_CUR or SEEK_END (`whence`); 0 on success, -1 when
  // the position would lie outside what the handler holds.
  virtual int Seek(int64_t offset, int whence) = 0;
  // The current position.
  virtual int64_t Tell() = 0;
  // Writes out what is buffered; 0 on success.
  virtual int Flush() = 0;
  // True when writes may block (a file).
  virtual bool MayBlock() = 0;
};

// Writes bytes into a file or a CefWriteHandler. One thread at a time.
class CefStreamWriter : public virtual CefBaseRefCounted {
 public:
  // A writer of a new file at `file_name`: null when something exists there already (also a
  // symbolic link, which is never followed) or the file cannot be made.
  static CefRefPtr<CefStreamWriter> CreateForFile(const CefString& file_name);
  // A writer that passes every call on to `handler`; null for a null handler.
  static CefRefPtr<CefStreamWriter> CreateForHandler(CefRefPtr<CefWriteHandler> handler);

  // As CefWriteHandler's calls of the same names.
  virtual size_t Write(const void* ptr, size_t size, size_t n) = 0;
  virtual int Seek(int64_t offset, int whence) = 0;
  virtual int64_t Tell() = 0;
  virtual int Flush() = 0;
  virtual bool MayBlock() = 0;
};

#endif  // CEF_INCLUDE_CEF_STREAM_H_
