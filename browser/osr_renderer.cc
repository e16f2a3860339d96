/*
 * Keeps the browser's painted output in one OpenGL texture and draws it as a quad over a gradient.
 * OnPaint uploads pixels from memory, with a popup written over the view in the same texture;
 * OnAcceleratedPaint draws into that texture through a temporary framebuffer. Render shows
 * whatever the texture holds and does nothing until a paint has set the view size. The paint calls
 * set up the GL objects on first use, so they, Render and the destructor need the same GL context
 * to be current.
 */
#include "browser/osr_renderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace client {

namespace {

// The textured quad: texture coordinate (s, t), then position (x, y, z). Row 0 of the
// texture (the page's top) is at the viewport's top.
struct Vertex {
  // The order and types of the fields are the GL_T2F_V3F layout that Render hands to
  // glInterleavedArrays; changing them breaks the drawing.
  float tu, tv;
  float x, y, z;
};
constexpr Vertex kVertices[] = {
    {0.0f, 1.0f, -1.0f, -1.0f, 0.0f},
    {1.0f, 1.0f, 1.0f, -1.0f, 0.0f},
    {1.0f, 0.0f, 1.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, -1.0f, 1.0f, 0.0f},
};

// The part of `rect` inside (0, 0, width, height); empty when none is.
CefRect ClipTo(const CefRect& rect, int width, int height) {
  // In a 100 by 100 view, (-10, 5, 30, 20) has its right edge at 20 and its bottom at 25, and
  // becomes (0, 5, 20, 20).
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.width, width);
  const int bottom = std::min(rect.y + rect.height, height);
  if (right <= left || bottom <= top)
    return CefRect();
  return CefRect(left, top, right - left, bottom - top);
}

// Writes to the bound texture and reads `buffer` by the row length and skips in force, so callers
// set those first. Pixels are 32-bit words with alpha in the top byte and blue in the lowest.
void UploadSubImage(int x, int y, int width, int height, const void* buffer) {
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, buffer);
}

}  // namespace

OsrRenderer::OsrRenderer(const OsrRendererSettings& settings) : settings_(settings) {}

OsrRenderer::~OsrRenderer() {
  // 0 means that Initialize never ran and there is nothing to delete.
  if (texture_id_ != 0)
    glDeleteTextures(1, &texture_id_);
}

bool OsrRenderer::IsTransparent() const {
  // The top byte of the colour is its alpha, so this holds only for alpha 0; 0x80FF0000, half
  // transparent, counts as opaque.
  return settings_.background_color <= 0x00FFFFFFu;
}

void OsrRenderer::Initialize() {
  if (initialized_)
    return;
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  if (IsTransparent()) {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  } else {
    // Each channel is one byte scaled to 0..1: 0xFFFF8000 gives red 1.0, green 128 / 255, about
    // 0.5, and blue 0. Alpha is set to 1 whatever the colour holds.
    const cef_color_t color = settings_.background_color;
    glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                 float(color & 0xFF) / 255.0f, 1.0f);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &texture_id_);
  glBindTexture(GL_TEXTURE_2D, texture_id_);
  // The default minifying filter wants mipmaps; without them the texture would be incomplete and
  // would not be drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  initialized_ = true;
}

void OsrRenderer::Render() {
  if (view_width_ == 0 || view_height_ == 0)
    return;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(0, 0, view_width_, view_height_);
  // With both matrices at identity, the quad's corners at -1 and 1 are the viewport's edges.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();

  // The gradient behind the page: red at the bottom, blue at the top.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glBegin(GL_QUADS);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glVertex2f(-1.0f, -1.0f);
  glVertex2f(1.0f, -1.0f);
  glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
  glVertex2f(1.0f, 1.0f);
  glVertex2f(-1.0f, 1.0f);
  glEnd();
  // Brings back the colour from before the gradient. The texture is multiplied by the current
  // colour, so the gradient's blue would otherwise tint the page.
  glPopAttrib();

  // The projection matrix is still the current one. The gradient is already drawn and stays still,
  // and since the matrix starts from identity on each call, the angles do not add up between
  // frames.
  if (spin_x_ != 0)
    glRotatef(-spin_x_, 1.0f, 0.0f, 0.0f);
  if (spin_y_ != 0)
    glRotatef(-spin_y_, 0.0f, 1.0f, 0.0f);

  if (IsTransparent()) {
    // For colours already multiplied by their alpha, as CEF delivers them; multiplying by alpha
    // again would darken translucent parts.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_id_);
  glInterleavedArrays(GL_T2F_V3F, 0, kVertices);
  glDrawArrays(GL_QUADS, 0, 4);
  glDisable(GL_TEXTURE_2D);
  if (IsTransparent())
    glDisable(GL_BLEND);

  if (settings_.show_update_rect && !update_rect_.IsEmpty())
    RenderUpdateRect();
}

void OsrRenderer::RenderUpdateRect() {
  const int left = update_rect_.x;
  const int right = update_rect_.x + update_rect_.width;
  const int top = update_rect_.y;
  const int bottom = update_rect_.y + update_rect_.height;
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  // Maps view pixels with the origin at the top left, as in dirty rectangles. It multiplies the
  // matrix Render left, so the outline turns with the page.
  glOrtho(0, view_width_, view_height_, 0, 0, 1);
  glLineWidth(1);
  glColor3f(1.0f, 0.0f, 0.0f);
  // Pulled in one pixel on the left and at the bottom.
  glBegin(GL_LINE_STRIP);
  glVertex2i(left + 1, top);
  glVertex2i(right, top);
  glVertex2i(right, bottom - 1);
  glVertex2i(left + 1, bottom - 1);
  // Back to the first corner, since a line strip does not close itself.
  glVertex2i(left + 1, top);
  glEnd();
  // Popped while the projection stack is still selected; glPopAttrib then restores the matrix
  // mode, line width and colour.
  glPopMatrix();
  glPopAttrib();
}

// Showing needs no work, as the rectangle comes with OnPopupSize. Hiding empties it, which makes
// OnPaint skip popup paints.
void OsrRenderer::OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) {
  if (!show)
    ClearPopupRects();
}

void OsrRenderer::OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect& rect) {
  if (rect.width <= 0 || rect.height <= 0)
    return;
  original_popup_rect_ = rect;
  popup_rect_ = GetPopupRectInWebView(original_popup_rect_);
}

// Shifts the popup into the view without resizing it. In a view 800 wide, a popup 200 wide at x
// 700 would end at 900, so it moves to x 600.
CefRect OsrRenderer::GetPopupRectInWebView(const CefRect& original_rect) const {
  CefRect rect(original_rect);
  rect.x = std::max(rect.x, 0);
  rect.y = std::max(rect.y, 0);
  if (rect.x + rect.width > view_width_)
    rect.x = view_width_ - rect.width;
  if (rect.y + rect.height > view_height_)
    rect.y = view_height_ - rect.height;
  // A popup larger than the view was pushed below 0 by the steps above; its left and top edges win
  // and the rest runs past the far side.
  rect.x = std::max(rect.x, 0);
  rect.y = std::max(rect.y, 0);
  return rect;
}

void OsrRenderer::ClearPopupRects() {
  popup_rect_.Set(0, 0, 0, 0);
  original_popup_rect_.Set(0, 0, 0, 0);
}

void OsrRenderer::OnPaint(CefRefPtr<CefBrowser> browser,
                          cef_paint_element_type_t type,
                          const CefRenderHandler::RectList& dirty_rects,
                          const void* buffer,
                          int width,
                          int height) {
  // Must come first, as it creates the texture bound below; later calls return at once.
  Initialize();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture_id_);
  if (type == PET_VIEW)
    PaintView(dirty_rects, buffer, width, height);
  else if (type == PET_POPUP && popup_rect_.width > 0 && popup_rect_.height > 0)
    PaintPopup(buffer, width, height);
  glDisable(GL_TEXTURE_2D);
}

void OsrRenderer::PaintView(const CefRenderHandler::RectList& dirty_rects,
                            const void* buffer,
                            int width,
                            int height) {
  if (width <= 0 || height <= 0)
    return;
  const int old_width = view_width_;
  const int old_height = view_height_;
  view_width_ = width;
  view_height_ = height;
  if (settings_.show_update_rect && !dirty_rects.empty())
    update_rect_ = dirty_rects[0];

  // Rows in `buffer` are a full view wide, even when only part of each is uploaded.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, view_width_);
  const bool whole = dirty_rects.size() == 1 &&
                     dirty_rects[0] == CefRect(0, 0, view_width_, view_height_);
  // A new size needs new texture storage, which a partial upload cannot give, so the whole frame
  // is sent even if the dirty rectangles cover less.
  if (old_width != view_width_ || old_height != view_height_ || whole) {
    // The skips outlast the call; values left by an earlier partial upload would shift the start
    // of this one.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, view_width_, view_height_, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, buffer);
    return;
  }
  for (const CefRect& dirty : dirty_rects) {
    const CefRect rect = ClipTo(dirty, view_width_, view_height_);
    if (rect.IsEmpty())
      continue;
    // Moves the start of reading to the rectangle's first pixel: at (40, 10) in a view 800 wide,
    // that is 10 * 800 + 40 = 8040 pixels in.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, rect.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, rect.y);
    UploadSubImage(rect.x, rect.y, rect.width, rect.height, buffer);
  }
}

void OsrRenderer::PaintPopup(const void* buffer, int width, int height) {
  const int x = popup_rect_.x;
  const int y = popup_rect_.y;
  // Cut at the view's edges; a view that shrank may leave nothing of the popup.
  const int w = std::min(width, view_width_ - x);
  const int h = std::min(height, view_height_ - y);
  if (w <= 0 || h <= 0)
    return;
  // The popup's uncut width: a popup 200 wide at x 700 in a view 800 wide uploads 100 pixels a row
  // but must still step 200 to reach the next.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  UploadSubImage(x, y, w, h, buffer);
}

void OsrRenderer::OnAcceleratedPaint(CefRefPtr<CefBrowser> browser,
                                     cef_paint_element_type_t type,
                                     const CefRenderHandler::RectList& dirty_rects,
                                     unsigned int io_surface_texture,
                                     int width,
                                     int height) {
  Initialize();
  // Storage is allocated only when the size changes, with no pixels yet.
  if (width != view_width_ || height != view_height_) {
    view_width_ = width;
    view_height_ = height;
    glBindTexture(GL_TEXTURE_2D, texture_id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  }
  // The context may draw into a framebuffer of its own: it is bound again afterwards.
  GLint drawing_framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing_framebuffer);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_id_, 0);

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glViewport(0, 0, width, height);
  glActiveTexture(GL_TEXTURE0);
  glClientActiveTexture(GL_TEXTURE0);
  // Matrix stacks are not part of the pushed attributes, so each of the three is saved here and
  // popped by hand below.
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel, which lets the same corner array serve as positions and as texture
  // coordinates.
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();

  glBindTexture(GL_TEXTURE_RECTANGLE_ARB, io_surface_texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

  // Rectangle textures take pixel coordinates.
  const GLfloat corners[] = {0, 0, 0, GLfloat(height), GLfloat(width), GLfloat(height),
                             GLfloat(width), 0};
  // The arrays below lie in client memory. With a buffer bound, their pointers would be read as
  // offsets into it, so the bindings are cleared for the draw and then put back.
  GLint element_buffer = 0;
  GLint array_buffer = 0;
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &element_buffer);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &array_buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FLOAT, 0, corners);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, corners);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, element_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, array_buffer);

  glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();

  glBindFramebuffer(GL_FRAMEBUFFER, drawing_framebuffer);
  // Frees only the framebuffer; the renderer's texture attached to it stays.
  glDeleteFramebuffers(1, &framebuffer);
  // The passed texture is used up here: the caller must hand over a fresh name for each paint.
  glDeleteTextures(1, &io_surface_texture);
  glDisable(GL_TEXTURE_RECTANGLE_ARB);
}

void OsrRenderer::SetSpin(float spin_x, float spin_y) {
  spin_x_ = spin_x;
  spin_y_ = spin_y;
}

// The deltas are subtracted and Render negates the angles again: from 0, a delta of 5 stores -5
// and turns the page by +5 degrees.
void OsrRenderer::IncrementSpin(float spin_x_delta, float spin_y_delta) {
  spin_x_ -= spin_x_delta;
  spin_y_ -= spin_y_delta;
}

}  // namespace client
