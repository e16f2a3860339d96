/*
 * Checks that scaling between logical and device units rounds down.
 */
#include "common/geometry_util.h"

#include <gtest/gtest.h>

namespace client {
namespace {

TEST(GeometryUtilTest, ConversionsRoundDown) {
  EXPECT_EQ(LogicalToDevice(3, 1.5f), 4);
  EXPECT_EQ(DeviceToLogical(5, 2.0f), 2);
  // -4.5 becomes -5; cutting off the fraction would give -4.
  EXPECT_EQ(LogicalToDevice(-3, 1.5f), -5);
  EXPECT_EQ(DeviceToLogical(-5, 2.0f), -3);
}

TEST(GeometryUtilTest, RectScalesEveryField) {
  // Each field is floored by itself: 7 * 1.5 = 10.5 gives 10.
  const CefRect device = LogicalToDevice(CefRect(1, 3, 5, 7), 1.5f);
  EXPECT_EQ(device.x, 1);
  EXPECT_EQ(device.y, 4);
  EXPECT_EQ(device.width, 7);
  EXPECT_EQ(device.height, 10);
}

}  // namespace
}  // namespace client
