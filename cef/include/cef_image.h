#ifndef CEF_INCLUDE_CEF_IMAGE_H_
#define CEF_INCLUDE_CEF_IMAGE_H_

#include "include/cef_base.h"

// A decoded image. Any thread.
class CefImage : public virtual CefBaseRefCounted {
 public:
  // True when the image has no pixels.
  virtual bool IsEmpty() = 0;
  // The size in pixels at scale factor 1.
  virtual size_t GetWidth() = 0;
  virtual size_t GetHeight() = 0;
};

#endif  // CEF_INCLUDE_CEF_IMAGE_H_
