#ifndef SHARED_VEK_CONFIGURATION_FILE_H_
#define SHARED_VEK_CONFIGURATION_FILE_H_

#include <string>

// Replacing the configuration file so that it is never seen truncated or half
// written.
namespace vek_configuration_file {

enum class ReplaceResult {
  kReplaced,         // a new file, flushed to disk, renamed over the old one
  kRewrittenInPlace, // the folder is not writable: the old file overwritten
  kFailed,           // nothing written; the old file is as it was
};

// Gives the file at |path| the contents |text|. A new file is made beside it
// with the old file's permissions (0600 when there was none) and renamed over
// it. When the folder refuses new files but the file itself is writable, the
// file is overwritten with one write, flushed and cut to length. |error| gets
// the reason of a failure, or of the fallback to writing in place.
ReplaceResult Replace(const std::string& path,
                      const std::string& text,
                      std::string* error);

}  // namespace vek_configuration_file

#endif  // SHARED_VEK_CONFIGURATION_FILE_H_
