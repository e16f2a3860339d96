#ifndef CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_
#define CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_

#include "include/cef_base.h"
#include "include/cef_shared_memory_region.h"
#include "include/cef_values.h"

// A message between the browser process and a page: a name and either an argument list or a
// shared-memory region. Any thread, one thread at a time.
class CefProcessMessage : public virtual CefBaseRefCounted {
 public:
  // A new message named `name` with an empty argument list.
  static CefRefPtr<CefProcessMessage> Create(const CefString& name);

  // False once the message has been sent.
  virtual bool IsValid() = 0;
  // True for a message that was received (change a Copy of it instead).
  virtual bool IsReadOnly() = 0;
  // A writable copy (a message with a region is copied with its bytes).
  virtual CefRefPtr<CefProcessMessage> Copy() = 0;
  virtual CefString GetName() = 0;
  // The arguments; null for a message made with CefSharedProcessMessageBuilder.
  virtual CefRefPtr<CefListValue> GetArgumentList() = 0;
  // The region of a message made with CefSharedProcessMessageBuilder; null otherwise.
  virtual CefRefPtr<CefSharedMemoryRegion> GetSharedMemoryRegion() = 0;
};

#endif  // CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_
