#ifndef PLATFORM_OPENGL_VIEW_H_
#define PLATFORM_OPENGL_VIEW_H_

#include <memory>

#include "platform/view.h"

namespace platform {

class OpenGLView;

namespace qt {
class OpenGLDrawable;
}

// What an OpenGL view's drawable holds (the NSOpenGLPixelFormat stand-in).
struct OpenGLPixelFormat {
  bool double_buffer = true;
  // Bits of the depth buffer; 0 for none.
  int depth_size = 0;
};

// The OpenGL context of one OpenGL view (the NSOpenGLContext stand-in): OpenGL 2.1 or a
// later compatibility profile, so the fixed-function pipeline works. Main thread only.
class OpenGLContext {
 public:
  explicit OpenGLContext(OpenGLView& view) : view_(view) {}
  OpenGLContext(const OpenGLContext&) = delete;
  OpenGLContext& operator=(const OpenGLContext&) = delete;

  // Makes the context current, drawing into the view's drawable. False, with no context
  // current, while the view is empty or the window system gives it no OpenGL; then nothing
  // may be drawn.
  bool MakeCurrentContext();
  // Leaves no context current.
  static void ClearCurrentContext();
  // Shows what the drawable holds now (on the window's next repaint). The context need not
  // be current; none is afterwards.
  void FlushBuffer();

 private:
  OpenGLView& view_;
};

// A view that shows what OpenGL draws into its drawable (the NSOpenGLView stand-in). The
// drawable has the view's size in device pixels (View::ConvertRectToBacking of its bounds);
// what was drawn shows from the next FlushBuffer until the one after. Main thread only.
class OpenGLView : public View {
 public:
  OpenGLView(const Rect& frame, const OpenGLPixelFormat& format);
  ~OpenGLView() override;

  OpenGLContext* GetOpenGLContext() { return &context_; }

  // Called with the context current, then flushed, when the view is first drawn and after
  // its size changed; `dirty_rect` in view coordinates. Nothing by default.
  virtual void DrawRect(const Rect& dirty_rect) {}

  // For the platform's own use.
  qt::OpenGLDrawable& drawable() const { return *drawable_; }

 private:
  const std::unique_ptr<qt::OpenGLDrawable> drawable_;
  OpenGLContext context_{*this};
};

}  // namespace platform

#endif  // PLATFORM_OPENGL_VIEW_H_
