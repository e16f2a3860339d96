#ifndef CEF_LIBCEF_BROWSER_IMAGE_IMPL_H_
#define CEF_LIBCEF_BROWSER_IMAGE_IMPL_H_

#include "include/cef_image.h"

namespace cef_internal {

// An image known by its size (what CefBrowserHost::DownloadImage reports); it takes no
// bitmaps.
class ImageImpl : public CefImage {
 public:
  ImageImpl(size_t width, size_t height) : width_(width), height_(height) {}

  // CefImage methods:
  bool IsEmpty() override { return width_ == 0 || height_ == 0; }
  size_t GetWidth() override { return width_; }
  size_t GetHeight() override { return height_; }
  bool AddPNG(float scale_factor, const void* png_data, size_t png_data_size) override {
    return false;
  }
  bool AddJPEG(float scale_factor, const void* jpeg_data, size_t jpeg_data_size) override {
    return false;
  }
  bool HasRepresentation(float scale_factor) override { return false; }

 private:
  const size_t width_;
  const size_t height_;

  IMPLEMENT_REFCOUNTING(ImageImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_IMAGE_IMPL_H_
