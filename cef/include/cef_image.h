#ifndef CEF_INCLUDE_CEF_IMAGE_H_
#define CEF_INCLUDE_CEF_IMAGE_H_

#include "include/cef_base.h"

// A decoded image: one bitmap per scale factor (1 for normal screens, 2 for screens of
// twice the density). Any thread.
class CefImage : public virtual CefBaseRefCounted {
 public:
  // A new image without bitmaps.
  static CefRefPtr<CefImage> CreateImage();

  // True when the image has no pixels.
  virtual bool IsEmpty() = 0;
  // The size in pixels at scale factor 1.
  virtual size_t GetWidth() = 0;
  virtual size_t GetHeight() = 0;
  // Decodes PNG (or JPEG) data as the bitmap of `scale_factor`, replacing one of the same
  // scale. False, with nothing changed, when the data is not a PNG (a JPEG) the framework can
  // decode.
  virtual bool AddPNG(float scale_factor, const void* png_data, size_t png_data_size) = 0;
  virtual bool AddJPEG(float scale_factor, const void* jpeg_data, size_t jpeg_data_size) = 0;
  // True when the image has a bitmap of exactly `scale_factor`.
  virtual bool HasRepresentation(float scale_factor) = 0;
};

#endif  // CEF_INCLUDE_CEF_IMAGE_H_
