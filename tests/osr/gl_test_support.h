#ifndef TESTS_OSR_GL_TEST_SUPPORT_H_
#define TESTS_OSR_GL_TEST_SUPPORT_H_

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/opengl_view.h"
#include "platform/window.h"

namespace osr_test {

// A window with an OpenGL view whose context is current for the test's whole body.
class GLTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The pixels of the bound GL_TEXTURE_2D, level 0, as 0xAARRGGBB, rows from the top.
  static std::vector<uint32_t> TexturePixels(int width, int height);

  std::shared_ptr<platform::Window> window_;
  std::shared_ptr<platform::OpenGLView> view_;
};

}  // namespace osr_test

#endif  // TESTS_OSR_GL_TEST_SUPPORT_H_
