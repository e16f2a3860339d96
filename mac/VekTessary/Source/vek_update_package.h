#ifndef MAC_VEKTESSARY_SOURCE_VEK_UPDATE_PACKAGE_H_
#define MAC_VEKTESSARY_SOURCE_VEK_UPDATE_PACKAGE_H_

#include <optional>
#include <string>

// What an update package must be before anything of it runs. Any thread.
namespace vek_update_package {

// The first name in `listing` (one archive entry a line, as "unzip -Z -1" lists them) that
// is absolute or has a ".." part, with "/" or "\" between parts; nothing when every entry
// stays inside the folder it is unpacked into.
std::optional<std::string> FirstEscapingEntry(const std::string& listing);

// The first thing below `folder` that is neither a regular file nor a folder (a symlink, a
// device, a pipe); nothing when there is none. Symlinks are never followed.
std::optional<std::string> FirstSpecialFile(const std::string& folder);

// Reads the regular file at `relative_path` ("/" between parts) below `folder` into
// `contents`, following no symlink at any step, `folder` included; false when that fails.
bool ReadWithoutSymlinks(const std::string& folder, const std::string& relative_path,
                         std::string* contents);

// Writes `contents` to the new file `path`, which only its owner may read, write and run;
// false when the file exists already or cannot be written whole.
bool WritePrivateExecutable(const std::string& path, const std::string& contents);

}  // namespace vek_update_package

#endif  // MAC_VEKTESSARY_SOURCE_VEK_UPDATE_PACKAGE_H_
