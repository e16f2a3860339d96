#include "platform/opengl_view.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <QEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QWidget>

#include "platform/layer.h"
#include "platform/log.h"
#include "platform/qt/native_view.h"

namespace platform {

namespace qt {

// An OpenGL context that draws into a framebuffer of the view's size, read back into the
// view's layer on each flush: the view shows OpenGL wherever the window system gives the
// program an OpenGL context, whether or not its windows are OpenGL surfaces.
class OpenGLDrawable : public QObject {
 public:
  OpenGLDrawable(OpenGLView& view, const OpenGLPixelFormat& pixel_format)
      : view_(view), pixel_format_(pixel_format) {
    view_.native().widget()->installEventFilter(this);
  }
  ~OpenGLDrawable() override {
    // The framebuffer goes with its context current.
    if (framebuffer_ && context_->makeCurrent(surface_.get())) {
      framebuffer_.reset();
      context_->doneCurrent();
    }
  }

  // Current with a framebuffer of the view's backing size; false without OpenGL.
  bool MakeCurrent() {
    const QSize size = BackingSize();
    if (size.isEmpty() || !EnsureContext() || !context_->makeCurrent(surface_.get()))
      return false;
    if (!framebuffer_ || framebuffer_->size() != size) {
      framebuffer_ = std::make_unique<QOpenGLFramebufferObject>(
          size, pixel_format_.depth_size > 0 ? QOpenGLFramebufferObject::Depth
                                             : QOpenGLFramebufferObject::NoAttachment);
    }
    return framebuffer_->bind();
  }

  // The framebuffer's pixels become the layer's contents (rows from the top).
  void Flush() {
    if (!framebuffer_ || !context_ || !context_->makeCurrent(surface_.get()))
      return;
    const QSize size = framebuffer_->size();
    if (pixels_.Width() != size.width() || pixels_.Height() != size.height())
      pixels_ = Image(size.width(), size.height());
    framebuffer_->bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, size.width(), size.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels_.MutableData());
    context_->doneCurrent();
    for (int top = 0, bottom = size.height() - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels_.MutableRow(top), pixels_.MutableRow(top) + pixels_.Stride(),
                       pixels_.MutableRow(bottom));
    if (Layer* layer = view_.GetLayer())
      layer->SetContents(pixels_);
  }

 protected:
  // QObject methods: the first paint and a resize draw the view before it is painted.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize)
      needs_draw_ = true;
    if (event->type() == QEvent::Paint && needs_draw_ && MakeCurrent()) {
      needs_draw_ = false;
      view_.DrawRect(view_.Bounds());
      Flush();
    }
    return false;
  }

 private:
  QSize BackingSize() const {
    const Rect backing = view_.ConvertRectToBacking(view_.Bounds());
    return QSize(int(std::lround(backing.width)), int(std::lround(backing.height)));
  }

  // Made on first use; false, once and for all, where the window system has no OpenGL.
  bool EnsureContext() {
    if (context_ || failed_)
      return context_ != nullptr;
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(pixel_format_.double_buffer ? QSurfaceFormat::DoubleBuffer
                                                       : QSurfaceFormat::SingleBuffer);
    format.setDepthBufferSize(pixel_format_.depth_size);
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(format);
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(format);
    surface->create();
    if (!context->create() || !surface->isValid()) {
      failed_ = true;
      Log::Write("No OpenGL for the view: it stays empty");
      return false;
    }
    context_ = std::move(context);
    surface_ = std::move(surface);
    return true;
  }

  OpenGLView& view_;
  const OpenGLPixelFormat pixel_format_;
  std::unique_ptr<QOpenGLContext> context_;
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLFramebufferObject> framebuffer_;
  Image pixels_;
  bool failed_ = false;
  bool needs_draw_ = true;
};

}  // namespace qt

bool OpenGLContext::MakeCurrentContext() {
  if (view_.drawable().MakeCurrent())
    return true;
  ClearCurrentContext();
  return false;
}

void OpenGLContext::ClearCurrentContext() {
  if (QOpenGLContext* current = QOpenGLContext::currentContext())
    current->doneCurrent();
}

void OpenGLContext::FlushBuffer() {
  view_.drawable().Flush();
}

OpenGLView::OpenGLView(const Rect& frame, const OpenGLPixelFormat& format)
    : View(frame), drawable_(std::make_unique<qt::OpenGLDrawable>(*this, format)) {
  SetWantsLayer(true);
}

OpenGLView::~OpenGLView() = default;

}  // namespace platform
