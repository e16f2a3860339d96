#ifndef TESTS_BUNDLE_BUNDLE_COPY_H_
#define TESTS_BUNDLE_BUNDLE_COPY_H_

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A copy of the built bundle in a new temporary folder, with room beside it for the
// configuration file; removed with the object, once no process started from it is left.
class BundleCopy {
 public:
  BundleCopy();
  ~BundleCopy();
  BundleCopy(const BundleCopy&) = delete;
  BundleCopy& operator=(const BundleCopy&) = delete;

  // The folder that holds the bundle.
  const std::string& folder() const { return folder_; }
  std::string bundle_path() const { return folder_ + "/VEK TESSARY.app"; }
  std::string executable_path() const { return bundle_path() + "/Contents/MacOS/VEK TESSARY"; }
  std::string framework_path() const;
  std::string config_path() const { return folder_ + "/VekConfiguration.json"; }
  std::string lock_path() const { return bundle_path() + "/kx.lock"; }

 private:
  std::string folder_;
};

// The bundle's program started as a user starts it, with `arguments` and TMPDIR set to
// `temp_folder` (and `environment`, "NAME=value", in place of the test's own of those names),
// in a process group of its own; what it writes to standard output and error is kept. Killed,
// if still running, with the object.
class BundleRun {
 public:
  BundleRun(const BundleCopy& bundle,
            const std::vector<std::string>& arguments,
            const std::string& temp_folder,
            const std::vector<std::string>& environment = {});
  ~BundleRun();
  BundleRun(const BundleRun&) = delete;
  BundleRun& operator=(const BundleRun&) = delete;

  // Waits for the program to end; its exit status, or -1 when a signal ended it.
  int Wait();
  // Waits at most `timeout` for the program to end: its exit status (-1 for a signal), also on
  // later calls; nothing while it runs.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  // Ends the program and every process it started with SIGKILL, and waits for it.
  void Kill();
  // Sends `signal` to the program alone (as the system's quit request does).
  void Signal(int signal);
  // Waits (at most a minute) until the program holds a lock on `path`; false when it ended
  // first or the minute passed.
  bool WaitUntilItLocks(const std::string& path);
  // Everything the program has written so far.
  std::string Output() const;

 private:
  std::string output_path_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The ids of the processes whose command line holds `text` and `also` (when not empty).
std::vector<pid_t> ProcessesWith(const std::string& text, const std::string& also = "");
// Waits until no process's command line holds `text`; false when one still does after
// `timeout`.
bool WaitUntilNoProcessUses(const std::string& text, std::chrono::milliseconds timeout);

#endif  // TESTS_BUNDLE_BUNDLE_COPY_H_
