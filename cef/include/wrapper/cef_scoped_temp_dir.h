#ifndef CEF_INCLUDE_WRAPPER_CEF_SCOPED_TEMP_DIR_H_
#define CEF_INCLUDE_WRAPPER_CEF_SCOPED_TEMP_DIR_H_

#include "include/cef_base.h"

// A new folder that is deleted, with its contents, when the object is destroyed (unless taken).
class CefScopedTempDir {
 public:
  CefScopedTempDir() = default;
  // Deletes the folder if one is held.
  ~CefScopedTempDir();
  CefScopedTempDir(const CefScopedTempDir&) = delete;
  CefScopedTempDir& operator=(const CefScopedTempDir&) = delete;

  // Makes a new, uniquely named folder "scoped_dir…" in the system temporary folder. False
  // when one is held already or none can be made.
  bool CreateUniqueTempDir();
  // The folder; empty when none is held.
  const CefString& GetPath() const { return path_; }
  // Gives up the folder without deleting it; returns its path.
  CefString Take();
  // True when a folder is held.
  bool IsValid() const { return !path_.empty(); }
 private:
  // Deletes the held folder; true when it is gone.
  bool Delete();

  CefString path_;
};

#endif  // CEF_INCLUDE_WRAPPER_CEF_SCOPED_TEMP_DIR_H_
