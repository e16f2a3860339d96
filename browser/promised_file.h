#ifndef BROWSER_PROMISED_FILE_H_
#define BROWSER_PROMISED_FILE_H_

#include <optional>
#include <string>

#include "include/cef_drag_data.h"

namespace client {

// The name a dragged file gets in a drop folder: the last part of `file_name`; none for a
// name that is empty, "." or "..", or holds a NUL.
std::optional<std::string> DropFileName(const std::string& file_name);

// Writes the file contents `drag_data` carries as a new file in `folder` under its
// DropFileName, and returns the file's path. None, with nothing left behind, when the name
// is refused, a file of that name exists already, or not all of the contents were written.
std::optional<std::string> WriteDroppedFile(CefRefPtr<CefDragData> drag_data,
                                            const std::string& folder);

}  // namespace client

#endif  // BROWSER_PROMISED_FILE_H_
