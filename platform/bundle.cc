/*
 * Works out a program's folders from its executable's path alone; the disk is consulted only to
 * read /proc/self/exe and to check that a resource exists. The constructor decides once whether
 * the path lies in a bundle, and an empty bundle_path_ tells the other methods that it does not.
 */
#include "platform/bundle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

namespace {

std::string ReadExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// Follows symbolic links and accepts folders as well as files.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

const Bundle& Bundle::Main() {
  static const Bundle* main_bundle = new Bundle(ReadExecutablePath());
  return *main_bundle;
}

Bundle::Bundle(const std::string& executable_path) : executable_path_(executable_path) {
  const std::filesystem::path executable(executable_path);
  const auto macos = executable.parent_path();
  const auto contents = macos.parent_path();
  // "/opt/A.app/Contents/MacOS/a" gives "/opt/A.app"; the ".app" ending is not checked.
  // "/usr/bin/a" leaves the path empty.
  if (macos.filename() == "MacOS" && contents.filename() == "Contents")
    bundle_path_ = contents.parent_path().string();
}

std::string Bundle::BundlePath() const {
  if (!bundle_path_.empty())
    return bundle_path_;
  return std::filesystem::path(executable_path_).parent_path().string();
}

std::string Bundle::ExecutablePath() const {
  return executable_path_;
}

std::string Bundle::ResourcePath() const {
  if (!bundle_path_.empty())
    return bundle_path_ + "/Contents/Resources";
  return BundlePath();
}

std::string Bundle::PathForResource(const std::string& name, const std::string& type) const {
  if (name.empty())
    return std::string();
  const std::string path = ResourcePath() + "/" + (type.empty() ? name : name + "." + type);
  return Exists(path) ? path : std::string();
}

}  // namespace platform
