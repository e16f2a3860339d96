// OpenGL views where the window system gives no OpenGL (Qt's offscreen platform).
#include <memory>

#include <gtest/gtest.h>

#include "platform/opengl_view.h"
#include "platform/run_loop_for_test.h"
#include "platform/window.h"

namespace platform {
namespace {

TEST(OpenGLViewOffscreenTest, TheContextIsNeverCurrentAndFlushesDoNothing) {
  auto window = Window::Create({0, 0, 200, 100}, kWindowStyleMaskBorderless);
  auto view = std::make_shared<OpenGLView>(Rect{0, 0, 200, 100}, OpenGLPixelFormat{true, 32});
  EXPECT_FALSE(view->GetOpenGLContext()->MakeCurrentContext()) << "before it is shown";
  window->ContentView()->AddSubview(view);
  window->MakeKeyAndOrderFront();
  bool ran = false;
  // RunUntil asks once before it starts the loop. The exchange answers false that first time and
  // true at the next check, so the loop runs for a moment and the window can be shown.
  RunUntil([&] { return std::exchange(ran, true); });
  EXPECT_FALSE(view->GetOpenGLContext()->MakeCurrentContext());
  // Neither call has a current context to work with; the test only needs them to return.
  view->GetOpenGLContext()->FlushBuffer();
  OpenGLContext::ClearCurrentContext();
  window->Close();
}

}  // namespace
}  // namespace platform
