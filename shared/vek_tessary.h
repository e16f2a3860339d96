#ifndef SHARED_VEK_TESSARY_H_
#define SHARED_VEK_TESSARY_H_

#include <cstdint>
#include <string>

#include "include/internal/cef_types.h"

// Process helpers and the readable texts of CEF's numeric codes.
class VekHelpers {
 public:
  VekHelpers() = delete;

  static int getPid();

  // The calling thread's pthread_self value.
  static uint64_t getThreadId();

  // True for the empty text and for any text CEF can parse as a URL.
  static bool UriIsValid(const std::string& uri);

  // "NAME: description." for a known load-error code, else the code in decimal.
  static std::string GetErrorString(cef_errorcode_t code);

  // The status's name, or the empty text for an unknown status.
  static std::string GetErrorString(cef_termination_status_t status);
};

#endif  // SHARED_VEK_TESSARY_H_
