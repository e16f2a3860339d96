#ifndef CEF_LIBCEF_BROWSER_IMAGE_IMPL_H_
#define CEF_LIBCEF_BROWSER_IMAGE_IMPL_H_

#include "include/cef_image.h"

namespace cef_internal {

// An image known by its size (what CefBrowserHost::DownloadImage reports).
class ImageImpl : public CefImage {
 public:
  ImageImpl(size_t width, size_t height) : width_(width), height_(height) {}

  // CefImage methods:
  bool IsEmpty() override { return width_ == 0 || height_ == 0; }
  size_t GetWidth() override { return width_; }
  size_t GetHeight() override { return height_; }

 private:
  const size_t width_;
  const size_t height_;

  IMPLEMENT_REFCOUNTING(ImageImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_IMAGE_IMPL_H_
