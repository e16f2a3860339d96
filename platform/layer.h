#ifndef PLATFORM_LAYER_H_
#define PLATFORM_LAYER_H_

#include <memory>
#include <optional>

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/image.h"

namespace platform {

class View;

// What a layer-backed view shows (the CALayer stand-in): a background colour and, over
// it, a bitmap stretched to the layer's bounds. A view's layer always covers the view's
// bounds. Shared; main thread only.
class Layer {
 public:
  static std::shared_ptr<Layer> Create();

  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;
  ~Layer();

  // The frame in the hosting view's coordinates; a view sets it to its bounds.
  Rect Frame() const { return frame_; }
  void SetFrame(const Rect& frame);

  // How the layer follows its superlayer's size (CAAutoresizingMask, whose bits are the
  // kView... autoresizing bits); a view's own layer always follows the view.
  unsigned AutoresizingMask() const { return autoresizing_mask_; }
  void SetAutoresizingMask(unsigned mask) { autoresizing_mask_ = mask; }

  // The colour under the contents; none (nothing drawn) by default.
  std::optional<Color> BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(const Color& color);

  // Whether the layer promises to cover its bounds fully.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // Shows `image`. Copies only the rows that differ from the shown ones and repaints only
  // those; an image of another size replaces the contents and repaints the whole layer.
  void SetContents(const Image& image);
  // Drops the contents.
  void ClearContents();
  // The bitmap shown; empty when none.
  const Image& Contents() const { return contents_; }

 private:
  friend class View;

  Layer() = default;

  // Called by the view that hosts the layer (null when it no longer does).
  void SetHost(View* view);
  // Asks the host to repaint rows [first_row, end_row) of the contents.
  void InvalidateRows(int first_row, int end_row);
  void InvalidateAll();

  Rect frame_;
  unsigned autoresizing_mask_ = 0;
  std::optional<Color> background_color_;
  bool opaque_ = false;
  Image contents_;
  View* host_ = nullptr;
};

}  // namespace platform

#endif  // PLATFORM_LAYER_H_
