#ifndef TESTS_TOOLS_TOOLS_TEST_SUPPORT_H_
#define TESTS_TOOLS_TOOLS_TEST_SUPPORT_H_

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/task.h"

namespace tools_test {

// A new folder under the temporary folder, readable by everyone (so that scripts in it can run
// as root or as another user); removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes `text` to `path`, making its folders, with the permissions `mode`.
void WriteFile(const std::string& path, const std::string& text, mode_t mode = 0644);
// The file's contents; "" when it cannot be read.
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// What this process writes on one of its descriptors (standard output or error) between the
// object's making and Take(); the descriptor is restored then, or with the object.
class CapturedDescriptor {
 public:
  explicit CapturedDescriptor(int fd);
  ~CapturedDescriptor();
  CapturedDescriptor(const CapturedDescriptor&) = delete;
  CapturedDescriptor& operator=(const CapturedDescriptor&) = delete;

  std::string Take();

 private:
  const int fd_;
  int saved_ = -1;
  std::string file_;
};

// Stands in for pkexec: runs the tool with its arguments as this user, with the output piped,
// and records each run; `refuses` makes it answer as pkexec does when the authorisation is
// refused (nothing runs, status 126). Installed for the object's life.
class UnprivilegedExecutor {
 public:
  explicit UnprivilegedExecutor(bool refuses = false);
  ~UnprivilegedExecutor();

  // The tool and arguments of each run asked for.
  const std::vector<std::vector<std::string>>& runs() const { return runs_; }

 private:
  std::vector<std::vector<std::string>> runs_;
};

// The shared application in the tools' tests: counts requests to quit instead of ending the
// process.
class RecordingApplication : public platform::Application {
 public:
  // The shared application object, made a RecordingApplication on first use.
  static RecordingApplication* Get();

  void Terminate(void* sender) override { ++terminations; }
  int terminations = 0;
};

}  // namespace tools_test

#endif  // TESTS_TOOLS_TOOLS_TEST_SUPPORT_H_
