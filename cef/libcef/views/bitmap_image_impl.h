#ifndef CEF_LIBCEF_VIEWS_BITMAP_IMAGE_IMPL_H_
#define CEF_LIBCEF_VIEWS_BITMAP_IMAGE_IMPL_H_

#include <map>
#include <mutex>
#include <vector>

#include "include/cef_image.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace cef_internal {

// CefImage::CreateImage's image: one decoded bitmap per scale factor. Any thread.
class BitmapImageImpl : public CefImage {
 public:
  BitmapImageImpl() = default;
  BitmapImageImpl(const BitmapImageImpl&) = delete;
  BitmapImageImpl& operator=(const BitmapImageImpl&) = delete;

  // The bitmaps, smallest scale first.
  std::vector<platform::Image> Representations();

  // CefImage methods:
  bool IsEmpty() override;
  size_t GetWidth() override;
  size_t GetHeight() override;
  bool AddPNG(float scale_factor, const void* png_data, size_t png_data_size) override;
  bool AddJPEG(float scale_factor, const void* jpeg_data, size_t jpeg_data_size) override;
  bool HasRepresentation(float scale_factor) override;

 private:
  ~BitmapImageImpl() override = default;

  // Decodes `data` (which must start with `signature`) as the bitmap of `scale_factor`.
  bool Add(float scale_factor, const void* data, size_t size, const std::vector<uint8_t>& signature);
  // The size at scale factor 1 (from the smallest scale's bitmap).
  platform::Size SizeInPoints();

  std::mutex mutex_;
  std::map<float, platform::Image> bitmaps_;

  IMPLEMENT_REFCOUNTING(BitmapImageImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEWS_BITMAP_IMAGE_IMPL_H_
