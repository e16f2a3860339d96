#ifndef CEF_LIBCEF_FILE_UTIL_H_
#define CEF_LIBCEF_FILE_UTIL_H_

#include "include/cef_base.h"

namespace cef_internal {

// CefGetPath.
bool GetPath(PathKey key, CefString& path);
// A new folder `prefix` + six random characters in the system temporary folder.
bool CreateNewTempDirectory(const CefString& prefix, CefString& path);
// Deletes a file, or a folder with everything in it; true when nothing is left there.
bool DeletePath(const CefString& path);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_FILE_UTIL_H_
