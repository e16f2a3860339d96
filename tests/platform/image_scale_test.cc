/*
 * Scales a two-pixel image, red on the left and blue on the right, and checks the copy's size, row
 * length and opposite corners.
 */
#include <gtest/gtest.h>

#include "platform/image.h"

namespace platform {
namespace {

TEST(ImageScaleTest, AScaledCopyHasTheNewSizeAndKeepsTheColoursWhereTheyWere) {
  Image image(2, 1);
  image.SetPixel(0, 0, 0xffff0000);
  image.SetPixel(1, 0, 0xff0000ff);
  const Image scaled = image.ScaledTo(8, 4);
  ASSERT_EQ(scaled.Width(), 8);
  ASSERT_EQ(scaled.Height(), 4);
  // 8 pixels of 4 bytes each.
  EXPECT_EQ(scaled.Stride(), 32);
  EXPECT_EQ(scaled.PixelAt(0, 0), 0xffff0000u);
  EXPECT_EQ(scaled.PixelAt(7, 3), 0xff0000ffu);

  // A zero side or an empty source gives an empty image.
  EXPECT_TRUE(image.ScaledTo(0, 4).IsEmpty());
  EXPECT_TRUE(Image().ScaledTo(8, 4).IsEmpty());
}

}  // namespace
}  // namespace platform
