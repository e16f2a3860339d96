#ifndef CEF_LIBCEF_VIEW_SCREENCAST_H_
#define CEF_LIBCEF_VIEW_SCREENCAST_H_

#include <functional>
#include <memory>
#include <string>

namespace cef_engine::devtools {
class Connection;
}

namespace platform {
class Image;
}

namespace cef_internal {

// The size of a page's viewport: logical pixels and device pixels per logical one.
struct Viewport {
  int width = 1;
  int height = 1;
  double scale = 1;

  bool operator==(const Viewport&) const = default;
};

// Streams the frames of one page session: the page's viewport is kept at the given size and
// each frame the engine paints is decoded off the main thread and handed to the main thread.
// When frames come faster than they are decoded, only the newest is kept; once a frame of the
// viewport's size showed, a frame of another size (painted before it) no longer shows. Main
// thread unless a method says otherwise.
class Screencast {
 public:
  // `on_frame` gets each decoded frame (top row first) on the main thread, never after the
  // screencast is destroyed.
  using FrameCallback = std::function<void(const platform::Image& frame)>;

  // The engine paints frames at the viewport's logical size; with `device_pixels` they are
  // scaled up to its device pixels before `on_frame` gets them.
  Screencast(cef_engine::devtools::Connection* connection, bool device_pixels,
             FrameCallback on_frame);
  ~Screencast();

  Screencast(const Screencast&) = delete;
  Screencast& operator=(const Screencast&) = delete;

  // The image of a frame's Base64 `data` as the engine sends it; empty when it is not one.
  // Any thread.
  static platform::Image DecodeFrame(const std::string& data);

  // Any thread. Streams `session_id` (the first session only; later ones get `ready` at
  // once) at the viewport last set; `ready` runs on the reader thread once the engine has the
  // size and the stream (also when it refused them).
  void Attach(const std::string& session_id, std::function<void()> ready);
  // Any thread. The session is gone: no more frames.
  void Detach(const std::string& session_id);
  // The viewport changed (or is first known): the page follows.
  void SetViewport(const Viewport& viewport);
  // While paused the engine sends no frames.
  void SetPaused(bool paused);

 private:
  class Core;

  const std::shared_ptr<Core> core_;
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VIEW_SCREENCAST_H_
