#ifndef PLATFORM_BUNDLE_H_
#define PLATFORM_BUNDLE_H_

#include <string>

namespace platform {

// A program's bundle: the ".app" folder that holds Contents/MacOS/<executable>.
class Bundle {
 public:
  // The running program's bundle, found from /proc/self/exe on first use.
  static const Bundle& Main();

  // The bundle for the executable at `executable_path`.
  explicit Bundle(const std::string& executable_path);

  // ".../VEK TESSARY.app"; outside a bundle, the executable's folder.
  std::string BundlePath() const;

  // The executable's absolute path ("" when /proc/self/exe cannot be read).
  std::string ExecutablePath() const;

  // BundlePath() + "/Contents/Resources" in a bundle; the executable's folder outside one.
  std::string ResourcePath() const;

  // The path of the resource file `name`.`type` (just `name` when `type` is empty) in
  // ResourcePath(); "" when there is no such file.
  std::string PathForResource(const std::string& name, const std::string& type) const;

 private:
  std::string executable_path_;
  std::string bundle_path_;
};

}  // namespace platform

#endif  // PLATFORM_BUNDLE_H_
