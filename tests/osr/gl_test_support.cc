/*
 * Gives each OpenGL test its own window and current context, and reads textures back for
 * comparison.
 */
#include "osr/gl_test_support.h"

#include <GL/gl.h>

namespace osr_test {

void GLTest::SetUp() {
  window_ = platform::Window::Create({0, 0, 200, 160}, platform::kWindowStyleMaskBorderless);
  view_ = std::make_shared<platform::OpenGLView>(platform::Rect{0, 0, 200, 160},
                                                 platform::OpenGLPixelFormat{true, 32});
  window_->ContentView()->AddSubview(view_);
  ASSERT_TRUE(view_->GetOpenGLContext()->MakeCurrentContext()) << "no OpenGL";
}

void GLTest::TearDown() {
  // The context is released before the view that supplies it goes away.
  platform::OpenGLContext::ClearCurrentContext();
  view_.reset();
  window_->Close();
}

std::vector<uint32_t> GLTest::TexturePixels(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  // Four-byte pixels and row length 0 leave no gaps between rows, so the vector's width * height
  // elements suffice.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace osr_test
