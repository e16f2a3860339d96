/*
 * Computes where a row or column of children goes and how large it wants to be, and keeps the
 * flexes of a panel's children. The two layout functions work on plain sizes; MainOf and CrossOf
 * let one loop serve both directions by picking the side along the box or across it.
 * SetFlexForView only stores a number and invalidates the panel's layout.
 */
#include "libcef/views/box_layout_impl.h"

#include <algorithm>

#include "libcef/views/panel_node.h"

namespace cef_internal {

namespace {

int MainOf(const CefSize& size, bool horizontal) {
  return horizontal ? size.width : size.height;
}

int CrossOf(const CefSize& size, bool horizontal) {
  return horizontal ? size.height : size.width;
}

}  // namespace

std::vector<CefRect> LayOutBox(const CefRect& area, bool horizontal, int spacing,
                               const std::vector<BoxChild>& children) {
  if (children.empty())
    return {};
  int wanted = spacing * static_cast<int>(children.size() - 1);
  int total_flex = 0;
  for (const BoxChild& child : children) {
    wanted += MainOf(child.preferred, horizontal);
    total_flex += std::max(child.flex, 0);
  }
  // Negative when the children want more than there is; flexible children then shrink. For a width
  // of 100, spacing 10 and three children of 20 with flexes 1, 0 and 2, wanted is 80 and room 20;
  // the shares are 6 and 14, so the lengths are 26, 20 and 34 and the last child ends at 100.
  const int room = (horizontal ? area.width : area.height) - wanted;
  std::vector<CefRect> rects;
  int position = horizontal ? area.x : area.y;
  int room_left = room;
  int flex_left = total_flex;
  for (const BoxChild& child : children) {
    int length = MainOf(child.preferred, horizontal);
    if (child.flex > 0 && flex_left > 0) {
      // Each share rounds down; the last flexible child takes what rounding left over.
      const int share = child.flex == flex_left ? room_left : room * child.flex / total_flex;
      length = std::max(0, length + share);
      room_left -= share;
      flex_left -= child.flex;
    }
    rects.push_back(horizontal ? CefRect(position, area.y, length, area.height)
                               : CefRect(area.x, position, area.width, length));
    position += length + spacing;
  }
  return rects;
}

CefSize PreferredBoxSize(bool horizontal, int spacing, const std::vector<CefSize>& preferred) {
  int main = preferred.empty() ? 0 : spacing * static_cast<int>(preferred.size() - 1);
  int cross = 0;
  for (const CefSize& size : preferred) {
    main += MainOf(size, horizontal);
    cross = std::max(cross, CrossOf(size, horizontal));
  }
  return horizontal ? CefSize(main, cross) : CefSize(cross, main);
}

BoxLayoutImpl::BoxLayoutImpl(PanelNode* panel, const CefBoxLayoutSettings& settings)
    : panel_(panel), settings_(settings) {}

int BoxLayoutImpl::FlexOf(CefView* view) const {
  const auto found = flexes_.find(view);
  return found == flexes_.end() ? 0 : found->second;
}

void BoxLayoutImpl::SetFlexForView(CefRefPtr<CefView> view, int flex) {
  // The map holds bare pointers, so only current children get an entry, and Forget has to be
  // called when one leaves.
  if (!panel_ || !panel_->HasChild(view.get()))
    return;
  flexes_[view.get()] = std::max(flex, 0);
  panel_->InvalidateLayout();
}

}  // namespace cef_internal
