// The off-screen renderer against Mesa's software OpenGL on an X server of its own.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "browser/osr_renderer.h"
#include "osr/gl_test_support.h"
#include "support/x_server.h"

namespace osr_test {
namespace {

// Registered during static initialisation, before the tests run, so the server is up for the first
// fixture. googletest owns the environment and deletes it.
const auto* const kXServer =
    ::testing::AddGlobalTestEnvironment(new x11_test::XServerEnvironment());

// Colours are 0xAARRGGBB with full alpha, so a texel that comes back equal also proves its alpha
// survived.
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// A frame of exactly `width` x `height` pixels, so that a read past it is a heap overflow.
std::vector<uint32_t> Frame(int width, int height, uint32_t argb) {
  return std::vector<uint32_t>(static_cast<size_t>(width) * height, argb);
}

class OsrRendererTest : public GLTest {
 protected:
  // The error flag is read after each paint, so a GL error is reported at the paint that raised it
  // and not at a later one.
  void Paint(cef_paint_element_type_t type, const CefRenderHandler::RectList& dirty,
             const std::vector<uint32_t>& frame, int width, int height) {
    renderer_.OnPaint(nullptr, type, dirty, frame.data(), width, height);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  void PaintView(int width, int height, uint32_t argb) {
    Paint(PET_VIEW, {CefRect(0, 0, width, height)}, Frame(width, height, argb), width, height);
  }
  // The view texture's pixels.
  std::vector<uint32_t> Texture() {
    glBindTexture(GL_TEXTURE_2D, TextureId());
    return TexturePixels(renderer_.view_width(), renderer_.view_height());
  }
  // Rows are stored one after another: (50, 40) in a view 100 wide is index 40 * 100 + 50 = 4050.
  // The whole texture is read for one texel, so loops take a single copy from Texture() instead.
  uint32_t TexelAt(int x, int y) { return Texture()[size_t(y) * renderer_.view_width() + x]; }
  // The texture's name is learned from GL: a popup paint with no popup, no pixels and no size
  // leaves the view texture bound, and the binding is then queried.
  GLuint TextureId() {
    GLint bound = 0;
    renderer_.OnPaint(nullptr, PET_POPUP, {}, nullptr, 0, 0);  // binds, changes nothing
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return GLuint(bound);
  }

  // Declared before the renderer because members are built in this order and the renderer is
  // constructed from it.
  client::OsrRendererSettings settings_;
  client::OsrRenderer renderer_{settings_};
};

TEST_F(OsrRendererTest, DirtyRectanglesAreCutToTheFrameAndThoseOutsideItAreSkipped) {
  PaintView(100, 80, kBlue);
  EXPECT_EQ(renderer_.view_width(), 100);
  EXPECT_EQ(TexelAt(50, 40), kBlue);

  // In turn: cut to the 20 x 20 top left corner; cut to 10 x 10 at (90, 70); wholly outside; zero
  // width; ending at y -10, above the frame.
  Paint(PET_VIEW,
        {CefRect(-10, -10, 30, 30), CefRect(90, 70, 50, 50), CefRect(500, 500, 10, 10),
         CefRect(30, 30, 0, 5), CefRect(40, -20, 10, 10)},
        Frame(100, 80, kRed), 100, 80);
  const std::vector<uint32_t> texture = Texture();
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool updated = (x < 20 && y < 20) || (x >= 90 && y >= 70);
      // An assertion rather than an expectation, so that a wrong upload stops at its first texel
      // instead of reporting up to 8000.
      ASSERT_EQ(texture[size_t(y) * 100 + x], updated ? kRed : kBlue) << x << "," << y;
    }
  }
}

// Fitting moves the origin and keeps the size, even when the popup is wider than the view.
struct PopupCase {
  const char* name;
  CefRect reported;
  CefRect fitted;
};

class PopupFitTest : public OsrRendererTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupFitTest, PopupsAreMovedIntoTheViewAndTheirFramesCutAtItsEdges) {
  PaintView(200, 120, kBlue);
  renderer_.OnPopupSize(nullptr, GetParam().reported);
  EXPECT_EQ(renderer_.original_popup_rect(), GetParam().reported);
  ASSERT_EQ(renderer_.popup_rect(), GetParam().fitted);

  const CefRect& popup = GetParam().reported;
  // The frame has the popup's full reported size, so for the 300 wide popup the upload has to be
  // cut to the 200 texels the view has.
  Paint(PET_POPUP, {CefRect(0, 0, popup.width, popup.height)},
        Frame(popup.width, popup.height, kGreen), popup.width, popup.height);
  const CefRect& fitted = GetParam().fitted;
  EXPECT_EQ(TexelAt(fitted.x, fitted.y), kGreen);
  // The last visible texel. For the 300 x 40 popup at (0, 80) it is min(300, 200) - 1 = 199 and
  // min(120, 120) - 1 = 119.
  EXPECT_EQ(TexelAt(std::min(fitted.x + fitted.width, 200) - 1,
                    std::min(fitted.y + fitted.height, 120) - 1), kGreen);
}

// Past the right edge, 190 + 50 is 40 too far, so x becomes 150. The wide one would need x = 30 -
// 130 = -100 and is held at 0, while y goes from 110 to 80.
INSTANTIATE_TEST_SUITE_P(
    Popups, PopupFitTest,
    ::testing::Values(PopupCase{"AboveAndLeft", {-10, -5, 20, 20}, {0, 0, 20, 20}},
                      PopupCase{"PastTheRightEdge", {190, 10, 50, 20}, {150, 10, 50, 20}},
                      PopupCase{"WiderThanTheView", {30, 110, 300, 40}, {0, 80, 300, 40}}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return info.param.name; });

TEST_F(OsrRendererTest, PopupFramesWithoutAPopupInsideTheViewChangeNothing) {
  PaintView(200, 120, kBlue);
  const std::vector<uint32_t> popup = Frame(50, 20, kGreen);
  Paint(PET_POPUP, {CefRect(0, 0, 50, 20)}, popup, 50, 20);  // never sized
  renderer_.OnPopupSize(nullptr, CefRect(10, 10, 0, 20));
  EXPECT_TRUE(renderer_.popup_rect().IsEmpty());

  renderer_.OnPopupSize(nullptr, CefRect(180, 10, 50, 20));
  renderer_.OnPopupShow(nullptr, false);
  EXPECT_TRUE(renderer_.popup_rect().IsEmpty());
  EXPECT_TRUE(renderer_.original_popup_rect().IsEmpty());
  Paint(PET_POPUP, {CefRect(0, 0, 50, 20)}, popup, 50, 20);  // hidden since

  // A view that shrank under a popup leaves nothing of it to draw.
  renderer_.OnPopupSize(nullptr, CefRect(180, 10, 50, 20));
  // The popup was moved to x 150 while the view was 200 wide, which lies beyond the right edge of
  // a view of 120.
  PaintView(120, 120, kBlue);
  Paint(PET_POPUP, {CefRect(0, 0, 50, 20)}, popup, 50, 20);
  for (uint32_t texel : Texture())
    ASSERT_EQ(texel, kBlue);
}

// What the context's framebuffer shows at (x, y), origin bottom left, as 0xRRGGBB.
uint32_t ShownAt(int x, int y) {
  uint8_t rgba[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}

TEST_F(OsrRendererTest, RenderDrawsThePageOverTheGradientBlendingOnlyInTransparentMode) {
  // Yellow is a colour neither the page nor the clear values below produce, so finding it again
  // shows that Render touched nothing.
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer_.Render();
  EXPECT_EQ(ShownAt(10, 10), 0xFFFF00u) << "drew before any frame";

  // The page's top half is green, its bottom half transparent.
  std::vector<uint32_t> frame = Frame(200, 160, kGreen);
  // Rows run from the top, so pixel 200 * 80 starts row 80, the first of the lower half.
  std::fill(frame.begin() + 200 * 80, frame.end(), 0u);
  for (const cef_color_t background : {0xFF00FF00u, 0x00FFFFFFu}) {
    client::OsrRendererSettings settings;
    settings.background_color = background;
    // The background is handed over at construction, so each colour needs a renderer of its own.
    client::OsrRenderer renderer(settings);
    renderer.OnPaint(nullptr, PET_VIEW, {CefRect(0, 0, 200, 160)}, frame.data(), 200, 160);
    renderer.Render();
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const bool transparent = background == 0x00FFFFFFu;
    // An opaque background is the clear colour itself; a transparent one clears to zero although
    // its colour bits are white.
    EXPECT_EQ(clear[1], transparent ? 0.0f : 1.0f);
    EXPECT_EQ(clear[3], transparent ? 0.0f : 1.0f);
    // Framebuffer rows count from the bottom, so y 150 of 160 lies in the page's top half.
    EXPECT_EQ(ShownAt(100, 150), 0x00FF00u) << std::hex << background;
    // The gradient's red shows through the transparent bottom only when blending.
    EXPECT_EQ(ShownAt(100, 2) >> 16 > 0xF0, transparent) << std::hex << ShownAt(100, 2);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OsrRendererTest, GpuFramesAreCopiedIntoTheViewTextureAndTheirTextureDeleted) {
  // The copy may bind a framebuffer of its own, so the one in use is noted here and must be bound
  // again afterwards.
  GLint drawing_framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing_framebuffer);
  GLuint surface = 0;
  glGenTextures(1, &surface);
  glEnable(GL_TEXTURE_RECTANGLE_ARB);
  glBindTexture(GL_TEXTURE_RECTANGLE_ARB, surface);
  const std::vector<uint32_t> frame = Frame(64, 48, kRed);
  // With this format and type GL reads each pixel as one 0xAARRGGBB word, the layout of the colour
  // constants.
  glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA8, 64, 48, 0, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, frame.data());
  glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);

  renderer_.OnAcceleratedPaint(nullptr, PET_VIEW, {CefRect(0, 0, 64, 48)}, surface, 64, 48);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The name has been bound, so glIsTexture would still say true had the renderer not deleted it.
  // The caller must not use it after the paint.
  EXPECT_FALSE(glIsTexture(surface));
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  EXPECT_EQ(framebuffer, drawing_framebuffer);
  EXPECT_EQ(renderer_.view_width(), 64);
  for (uint32_t texel : Texture())
    ASSERT_EQ(texel, kRed);

  renderer_.SetSpin(0, 0);
  // Increments are subtracted: from 0, steps of 2 and 3 give -2 and -3.
  renderer_.IncrementSpin(2, 3);
  EXPECT_EQ(renderer_.spin_x(), -2);
  EXPECT_EQ(renderer_.spin_y(), -3);
}

}  // namespace
}  // namespace osr_test
