#ifndef PLATFORM_IMAGE_H_
#define PLATFORM_IMAGE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A bitmap of premultiplied 32-bit pixels stored in the byte order B, G, R, A, rows from
// the top, each row `Stride()` bytes apart (an NSBitmapImageRep stand-in). A value type.
class Image {
 public:
  // An empty image: no pixels.
  Image() = default;
  // A `width` x `height` image of transparent black pixels; stride width * 4. Negative
  // sizes count as 0.
  Image(int width, int height);
  // A copy of `height` rows of `width` pixels starting at `bgra`, `stride` bytes apart.
  Image(int width, int height, int stride, const uint8_t* bgra);

  // The image decoded from PNG, JPEG or another common format; empty when `data` is none.
  static Image FromEncodedData(const void* data, size_t size);
  // A copy resized to `width` x `height`, smoothly filtered; empty for an empty size. Any
  // thread.
  Image ScaledTo(int width, int height) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }

  // The first byte of the top row; Stride() * Height() bytes.
  const uint8_t* Data() const { return pixels_.data(); }
  uint8_t* MutableData() { return pixels_.data(); }
  // The first byte of row `y`.
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * stride_; }
  uint8_t* MutableRow(int y) { return pixels_.data() + static_cast<size_t>(y) * stride_; }

  // The pixel at column `x` of row `y` (from the top) as 0xAARRGGBB; 0 outside the image.
  uint32_t PixelAt(int x, int y) const;
  // Sets the pixel at column `x` of row `y` from 0xAARRGGBB; nothing outside the image.
  void SetPixel(int x, int y, uint32_t argb);
  // Sets every pixel to 0xAARRGGBB.
  void Fill(uint32_t argb);

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace platform

#endif  // PLATFORM_IMAGE_H_
