/*
 * Decodes the client's encoded images, stores them by scale factor and derives one size in points
 * from them. AddPNG and AddJPEG both go through Add and differ only in the signature they demand;
 * the mutex guards each access to the map.
 */
#include "libcef/views/bitmap_image_impl.h"

#include <cmath>
#include <cstring>

namespace cef_internal {

namespace {

const std::vector<uint8_t> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const std::vector<uint8_t> kJpegSignature = {0xff, 0xd8, 0xff};

}  // namespace

std::vector<platform::Image> BitmapImageImpl::Representations() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<platform::Image> images;
  for (const auto& [scale, image] : bitmaps_)
    images.push_back(image);
  return images;
}

bool BitmapImageImpl::IsEmpty() {
  std::lock_guard<std::mutex> lock(mutex_);
  return bitmaps_.empty();
}

size_t BitmapImageImpl::GetWidth() {
  return static_cast<size_t>(SizeInPoints().width);
}

size_t BitmapImageImpl::GetHeight() {
  return static_cast<size_t>(SizeInPoints().height);
}

bool BitmapImageImpl::AddPNG(float scale_factor, const void* png_data, size_t png_data_size) {
  return Add(scale_factor, png_data, png_data_size, kPngSignature);
}

bool BitmapImageImpl::AddJPEG(float scale_factor, const void* jpeg_data, size_t jpeg_data_size) {
  return Add(scale_factor, jpeg_data, jpeg_data_size, kJpegSignature);
}

bool BitmapImageImpl::HasRepresentation(float scale_factor) {
  std::lock_guard<std::mutex> lock(mutex_);
  return bitmaps_.count(scale_factor) != 0;
}

bool BitmapImageImpl::Add(float scale_factor, const void* data, size_t size,
                          const std::vector<uint8_t>& signature) {
  // The size is checked before memcmp reads, and !(scale_factor > 0) also rejects NaN, which would
  // break the map's ordering.
  if (!data || size < signature.size() || std::memcmp(data, signature.data(), signature.size()) ||
      !(scale_factor > 0))
    return false;
  platform::Image image = platform::Image::FromEncodedData(data, size);
  if (image.IsEmpty())
    return false;
  // The lock is taken only after decoding, so a slow decode doesn't hold up readers. An existing
  // bitmap of the same scale is replaced.
  std::lock_guard<std::mutex> lock(mutex_);
  bitmaps_[scale_factor] = std::move(image);
  return true;
}

platform::Size BitmapImageImpl::SizeInPoints() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (bitmaps_.empty())
    return {};
  const auto& [scale, image] = *bitmaps_.begin();
  // 25 pixels at scale 2 are 12.5 points, rounded to 13.
  return {std::round(image.Width() / scale), std::round(image.Height() / scale)};
}

}  // namespace cef_internal
