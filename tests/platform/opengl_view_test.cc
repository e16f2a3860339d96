// OpenGL views on a real X server (Xvfb) with Mesa's software OpenGL.
#include <GL/gl.h>

#include <memory>

#include <gtest/gtest.h>

#include "platform/opengl_view.h"
#include "platform/test_input.h"
#include "platform/window.h"
#include "platform/run_loop_for_test.h"
#include "support/x_server.h"

namespace platform {
namespace {

// Registered during static initialization, so the X server environment is set up before the first
// test creates a window. gtest takes ownership of the object and deletes it.
const auto* const kXServer = ::testing::AddGlobalTestEnvironment(new x11_test::XServerEnvironment());

// Paints solid blue and counts its calls, which lets a test tell a new drawing by the view from a
// mere composition of the old frame.
class CountingOpenGLView : public OpenGLView {
 public:
  using OpenGLView::OpenGLView;

  // OpenGLView methods:
  void DrawRect(const Rect& dirty_rect) override {
    ++draws;
    glClearColor(0, 0, 1, 1);  // blue
    glClear(GL_COLOR_BUFFER_BIT);
  }

  int draws = 0;
};

// Draws in the fixed-function pipeline: a quad of `red`, `green`, `blue` over the viewport.
void DrawQuad(float red, float green, float blue, int width, int height) {
  // Needs a current context. With both matrices set to identity, the corners at -1 and 1 are the
  // edges of the viewport, so the quad fills it.
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glColor4f(red, green, blue, 1);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(1, 1);
  glVertex2f(-1, 1);
  glEnd();
}

// Drops the alpha byte, so blue reads as 0xFF and green as 0x00FF00.
uint32_t ShownAt(const Window& window, int x, int y) {
  return testing::CaptureWindow(window).PixelAt(x, y) & 0xFFFFFF;
}

class OpenGLViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::Create({0, 0, 300, 200}, kWindowStyleMaskBorderless);
    view_ = std::make_shared<CountingOpenGLView>(Rect{0, 0, 300, 200},
                                                 OpenGLPixelFormat{true, 32});
    // Makes the view follow the window's size, which the resize at the end of the test relies on.
    view_->SetAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
    window_->ContentView()->AddSubview(view_);
    window_->MakeKeyAndOrderFront();
  }
  void TearDown() override { window_->Close(); }

  std::shared_ptr<Window> window_;
  std::shared_ptr<CountingOpenGLView> view_;
};

TEST_F(OpenGLViewTest, WhatTheContextDrawsShowsAfterTheFlushAndStaysUntilTheNextDrawing) {
  OpenGLContext* context = view_->GetOpenGLContext();
  // Showing takes place while the loop runs, so both the draw count and the pixel are polled. The
  // count alone would not prove that the frame reached the window.
  ASSERT_TRUE(RunUntil([&] { return view_->draws > 0 && ShownAt(*window_, 150, 100) == 0xFF; }))
      << "the first showing draws the view";
  ASSERT_TRUE(context->MakeCurrentContext());
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // DrawQuad uses the fixed-function pipeline, which a core profile does not offer.
  EXPECT_NE(std::string(version).find("Compatibility"), std::string::npos) << version;
  DrawQuad(0, 1, 0, 300, 200);
  // Cleared before the flush on purpose of order: FlushBuffer has to show the frame even when its
  // context is no longer current.
  OpenGLContext::ClearCurrentContext();
  context->FlushBuffer();
  EXPECT_TRUE(RunUntil([&] { return ShownAt(*window_, 150, 100) == 0x00FF00; }));

  // Compositions of the window leave the frame as it was; only a new size draws again.
  const int draws = view_->draws;
  window_->ContentView()->SetNeedsDisplay(true);
  testing::SendMouse(*window_, testing::MouseAction::kMove, {10, 10}, -1);
  // Nothing was drawn since the last flush, so this one must leave the green frame in place.
  context->FlushBuffer();
  EXPECT_TRUE(RunUntil([&] { return ShownAt(*window_, 150, 100) == 0x00FF00; }));
  EXPECT_EQ(view_->draws, draws);

  window_->SetFrame({0, 0, 400, 250}, true);
  // The point (350, 200) lies outside the old 300 x 200 area, so blue there can only come from a
  // drawing at the new size.
  EXPECT_TRUE(RunUntil([&] { return view_->draws > draws && ShownAt(*window_, 350, 200) == 0xFF; }));
  EXPECT_EQ(view_->ConvertRectToBacking(view_->Bounds()), (Rect{0, 0, 400, 250}));
}

}  // namespace
}  // namespace platform
