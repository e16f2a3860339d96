#ifndef PLATFORM_DRAGGING_H_
#define PLATFORM_DRAGGING_H_

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// Drag operations (NSDragOperation bits).
inline constexpr unsigned kDragOperationNone = 0;
inline constexpr unsigned kDragOperationCopy = 1;
inline constexpr unsigned kDragOperationLink = 2;
inline constexpr unsigned kDragOperationGeneric = 4;
inline constexpr unsigned kDragOperationMove = 16;

// A drag over a view: where it is, what the source allows and what it carries (the
// NSDraggingInfo stand-in). A value type.
struct DraggingInfo {
  // In the window's content, origin bottom left.
  Point location_in_window;
  // kDragOperation... bits the source allows.
  unsigned source_operation_mask = kDragOperationNone;
  // URLs other than files, and the paths of dragged files.
  std::vector<std::string> urls;
  std::vector<std::string> file_paths;
  // UTF-8 text and markup.
  std::string text;
  std::string html;
};

}  // namespace platform

#endif  // PLATFORM_DRAGGING_H_
