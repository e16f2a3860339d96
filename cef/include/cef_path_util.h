#ifndef CEF_INCLUDE_CEF_PATH_UTIL_H_
#define CEF_INCLUDE_CEF_PATH_UTIL_H_

#include "include/cef_base.h"

// Sets `path` to the path that `key` names: PK_DIR_EXE and PK_FILE_EXE (the running
// executable), PK_DIR_TEMP (the system temporary folder), PK_DIR_RESOURCES (the bundle's
// Contents/Resources), PK_USER_DATA ("~/.config/VEK TESSARY"). False, `path` unchanged, for the
// other keys and when the path cannot be found. Any thread.
bool CefGetPath(PathKey key, CefString& path);

#endif  // CEF_INCLUDE_CEF_PATH_UTIL_H_
