/*
 * Forwards path lookups to the get_path entry of the framework's table.
 */
#include "include/cef_path_util.h"

#include "libcef_dll_wrapper/entry_points.h"

bool CefGetPath(PathKey key, CefString& path) {
  return cef_wrapper::EntryPoints().get_path(key, path);
}
