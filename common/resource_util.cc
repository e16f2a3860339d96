/*
 * Finds the resource directory from the executable's path and reads files from it in binary
 * pieces.
 */
#include "common/resource_util.h"

#include <fstream>
#include <memory>

#include "platform/bundle.h"

namespace client {

namespace {

constexpr size_t kReadPieceSize = 65536;

bool RunsFromBundle() {
  // Worked out on the first call and kept, since the bundle does not change while the process
  // runs.
  static const bool from_bundle = [] {
    const std::string bundle = platform::Bundle::Main().BundlePath();
    const std::string suffix = ".app";
    return bundle.size() >= suffix.size() &&
           bundle.compare(bundle.size() - suffix.size(), suffix.size(),
                          suffix) == 0;
  }();
  return from_bundle;
}

// |path| without its last |count| components.
std::string StripComponents(std::string path, int count) {
  for (int i = 0; i < count; ++i) {
    const size_t slash = path.rfind('/');
    // When no slash is left the whole path goes. Two passes over /A.app/Contents/MacOS/x leave
    // /A.app/Contents.
    path.erase(slash == std::string::npos ? 0 : slash);
  }
  return path;
}

}  // namespace

bool GetResourceDir(std::string& dir) {
  const std::string executable = platform::Bundle::Main().ExecutablePath();
  // Contents/MacOS/<executable> -> Contents/Resources.
  dir = (RunsFromBundle() ? StripComponents(executable, 2) : executable) +
        "/Resources";
  return true;
}

bool LoadBinaryResource(const char* resource_name,
                        std::string& resource_data) {
  std::string dir;
  GetResourceDir(dir);
  std::ifstream file(dir + "/" + resource_name, std::ios::binary);
  if (!file)
    return false;

  auto buffer = std::make_unique<char[]>(kReadPieceSize);
  // The last, short read fails but still delivers bytes, hence the gcount test: a 70000-byte file
  // gives 65536, then 4464 with the stream failed, then 0. The data is appended, so whatever the
  // caller's string held stays in front.
  while (file.read(buffer.get(), kReadPieceSize) || file.gcount() > 0)
    resource_data.append(buffer.get(), file.gcount());
  return true;
}

}  // namespace client
