/*
 * Turns pixel numbers written 0xAARRGGBB into B, G, R, A bytes and back. Both constructors leave
 * rows tightly packed, and pixel access outside the image is dropped or reads 0.
 */
#include "platform/image.h"

#include <algorithm>
#include <cstring>

namespace platform {

Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      stride_(width_ * 4),
      pixels_(static_cast<size_t>(stride_) * height_) {}

// Only width * 4 bytes of each source row are copied, so padding that a larger `stride` implies is
// left behind.
Image::Image(int width, int height, int stride, const uint8_t* bgra) : Image(width, height) {
  for (int y = 0; y < height_; ++y)
    std::memcpy(MutableRow(y), bgra + static_cast<size_t>(y) * stride, stride_);
}

uint32_t Image::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return 0;
  const uint8_t* pixel = Row(y) + x * 4;
  return static_cast<uint32_t>(pixel[3]) << 24 | static_cast<uint32_t>(pixel[2]) << 16 |
         static_cast<uint32_t>(pixel[1]) << 8 | pixel[0];
}

void Image::SetPixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  uint8_t* pixel = MutableRow(y) + x * 4;
  // 0x80402010 is stored as the bytes 10 20 40 80.
  pixel[0] = argb & 0xff;
  pixel[1] = (argb >> 8) & 0xff;
  pixel[2] = (argb >> 16) & 0xff;
  pixel[3] = argb >> 24;
}

void Image::Fill(uint32_t argb) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x)
      SetPixel(x, y, argb);
  }
}

}  // namespace platform
