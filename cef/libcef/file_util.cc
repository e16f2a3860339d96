/*
 * Looks up well-known paths from the environment, the user database and the application bundle,
 * and creates and deletes folders. GetPath picks one source per key, and CreateNewTempDirectory
 * builds on the same temporary folder that GetPath reports. Both return false on failure and then
 * leave the caller's output string untouched.
 */
#include "libcef/file_util.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/bundle.h"

namespace cef_internal {
namespace {

std::string TempDirectory() {
  const char* tmpdir = getenv("TMPDIR");
  return tmpdir && *tmpdir ? tmpdir : "/tmp";
}

std::string HomeDirectory() {
  const char* home = getenv("HOME");
  if (home && *home)
    return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

std::string UserDataDirectory() {
  const std::string home = HomeDirectory();
  // Without a home the result stays empty, which makes GetPath fail instead of handing out a path
  // at the file system root.
  return home.empty() ? "" : home + "/.config/VEK TESSARY";
}

std::string ExecutableDirectory() {
  return std::filesystem::path(platform::Bundle::Main().ExecutablePath()).parent_path();
}

}  // namespace

bool GetPath(PathKey key, CefString& path) {
  std::string found;
  switch (key) {
    case PK_DIR_EXE:
      found = ExecutableDirectory();
      break;
    case PK_FILE_EXE:
      found = platform::Bundle::Main().ExecutablePath();
      break;
    case PK_DIR_TEMP:
      found = TempDirectory();
      break;
    case PK_DIR_RESOURCES:
      found = platform::Bundle::Main().ResourcePath();
      break;
    case PK_USER_DATA:
      found = UserDataDirectory();
      break;
    default:
      return false;
  }
  if (found.empty())
    return false;
  path = found;
  return true;
}

bool CreateNewTempDirectory(const CefString& prefix, CefString& path) {
  // mkdtemp replaces the six X characters in place, so name is the real folder only after the
  // call; prefix "ab" without TMPDIR starts as /tmp/abXXXXXX.
  std::string name = TempDirectory() + "/" + prefix.ToString() + "XXXXXX";
  if (!mkdtemp(name.data()))
    return false;
  path = name;
  return true;
}

bool DeletePath(const CefString& path) {
  std::error_code error;
  // A path that does not exist is no error for remove_all, so deleting it twice gives true both
  // times.
  std::filesystem::remove_all(path.ToString(), error);
  return !error;
}

}  // namespace cef_internal
