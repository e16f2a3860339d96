#ifndef CEF_INCLUDE_CEF_SHARED_MEMORY_REGION_H_
#define CEF_INCLUDE_CEF_SHARED_MEMORY_REGION_H_

#include <cstddef>

#include "include/cef_base.h"

// The read-only bytes a shared process message carries. Any thread.
class CefSharedMemoryRegion : public virtual CefBaseRefCounted {
 public:
  // False when the region holds no memory.
  virtual bool IsValid() = 0;
  // The number of bytes.
  virtual size_t Size() = 0;
  // The first byte; null when invalid. Valid while the region lives.
  virtual void* Memory() = 0;
};

#endif  // CEF_INCLUDE_CEF_SHARED_MEMORY_REGION_H_
