#ifndef CEF_INCLUDE_CEF_SHARED_PROCESS_MESSAGE_BUILDER_H_
#define CEF_INCLUDE_CEF_SHARED_PROCESS_MESSAGE_BUILDER_H_

#include <cstddef>

#include "include/cef_base.h"
#include "include/cef_process_message.h"

// Builds a process message whose payload is a block of bytes: fill Memory(), then Build().
// One thread at a time.
class CefSharedProcessMessageBuilder : public virtual CefBaseRefCounted {
 public:
  // A builder of a message named `name` with `byte_size` zeroed bytes.
  static CefRefPtr<CefSharedProcessMessageBuilder> Create(const CefString& name,
                                                          size_t byte_size);

  // False once Build has run.
  virtual bool IsValid() = 0;
  // The number of bytes.
  virtual size_t Size() = 0;
  // The bytes to fill; null once Build has run.
  virtual void* Memory() = 0;
  // The message with the bytes as its region; null when already built.
  virtual CefRefPtr<CefProcessMessage> Build() = 0;
};

#endif  // CEF_INCLUDE_CEF_SHARED_PROCESS_MESSAGE_BUILDER_H_
