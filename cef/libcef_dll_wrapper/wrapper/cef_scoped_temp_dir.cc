/*
 * Owns a temporary directory made by the framework and deletes it on destruction, unless Take has
 * handed it over.
 */
#include "include/wrapper/cef_scoped_temp_dir.h"

#include "libcef_dll_wrapper/entry_points.h"

CefScopedTempDir::~CefScopedTempDir() {
  Delete();
}

bool CefScopedTempDir::CreateUniqueTempDir() {
  if (IsValid())
    return false;
  // The member is set only after success, so a failed creation leaves the object without a
  // directory.
  CefString path;
  if (!cef_wrapper::EntryPoints().create_new_temp_directory("scoped_dir", path))
    return false;
  path_ = path;
  return true;
}

CefString CefScopedTempDir::Take() {
  CefString path = path_;
  path_.clear();
  return path;
}

bool CefScopedTempDir::Delete() {
  if (!IsValid())
    return true;
  // A failed deletion keeps the path, so Delete can be tried again.
  if (!cef_wrapper::EntryPoints().delete_path(path_))
    return false;
  path_.clear();
  return true;
}
