#ifndef BROWSER_OSR_RENDERER_SETTINGS_H_
#define BROWSER_OSR_RENDERER_SETTINGS_H_

#include "include/internal/cef_types.h"

namespace client {

// How the off-screen renderer paints; zero-initialised, then filled by the main context.
struct OsrRendererSettings {
  // Outline the last updated rectangle.
  bool show_update_rect = false;
  // ARGB; an alpha of 0 paints transparently.
  cef_color_t background_color = 0;
  // GPU frames in shared textures.
  bool shared_texture_enabled = false;
  // External begin-frame scheduling.
  bool external_begin_frame_enabled = false;
  // Frames per second with external begin frames.
  int begin_frame_rate = 0;
};

}  // namespace client

#endif  // BROWSER_OSR_RENDERER_SETTINGS_H_
