/*
 * Keeps what a layer shows and tells the hosting view which part to repaint. Changes update the
 * stored state first, then pass a rectangle to the host; with no host they are only stored. The
 * frame set by SetFrame is the area those rectangles are computed from.
 */
#include "platform/layer.h"

#include <cstring>

#include "platform/view.h"

namespace platform {

std::shared_ptr<Layer> Layer::Create() {
  return std::shared_ptr<Layer>(new Layer());
}

Layer::~Layer() = default;

void Layer::SetFrame(const Rect& frame) {
  frame_ = frame;
}

void Layer::SetBackgroundColor(const Color& color) {
  background_color_ = color;
  InvalidateAll();
}

void Layer::SetContents(const Image& image) {
  if (image.Width() != contents_.Width() || image.Height() != contents_.Height()) {
    contents_ = image;
    InvalidateAll();
    return;
  }
  const size_t row_bytes = static_cast<size_t>(image.Width()) * 4;
  int first_changed = -1;
  int end_changed = -1;
  for (int y = 0; y < image.Height(); ++y) {
    // Comparing row by row keeps the repaint to one band from the first to the last changed row;
    // unchanged rows between them are repainted too.
    if (std::memcmp(contents_.Row(y), image.Row(y), row_bytes) == 0)
      continue;
    std::memcpy(contents_.MutableRow(y), image.Row(y), row_bytes);
    if (first_changed < 0)
      first_changed = y;
    end_changed = y + 1;
  }
  if (first_changed >= 0)
    InvalidateRows(first_changed, end_changed);
}

void Layer::ClearContents() {
  if (contents_.IsEmpty())
    return;
  contents_ = Image();
  InvalidateAll();
}

void Layer::SetHost(View* view) {
  host_ = view;
}

void Layer::InvalidateRows(int first_row, int end_row) {
  if (!host_ || contents_.Height() == 0)
    return;
  // Rows run from the top; the view's origin is at the bottom.
  const double scale = frame_.height / contents_.Height();
  // With a frame 100 high at y 0 and 50 rows, scale is 2, so rows [10, 20) become y 60, height 20.
  host_->SetNeedsDisplayInRect({frame_.x, frame_.MaxY() - end_row * scale, frame_.width,
                                (end_row - first_row) * scale});
}

void Layer::InvalidateAll() {
  if (host_)
    host_->SetNeedsDisplayInRect(frame_);
}

}  // namespace platform
