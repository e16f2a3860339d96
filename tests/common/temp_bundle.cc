/*
 * Builds a throwaway application bundle on disk and runs its program as a child process. Run is
 * Start plus a wait and a read of the error file; callers of Start must reap the child themselves.
 */
#include "common/temp_bundle.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempBundle::TempBundle(const std::string& executable) {
  // mkdtemp overwrites the X's in place, so it needs this writable string.
  std::string pattern = fs::temp_directory_path() / "vek_bundle_XXXXXX";
  folder_ = mkdtemp(pattern.data());
  const fs::path contents = fs::path(bundle_path()) / "Contents";
  fs::create_directories(contents / "MacOS");
  fs::create_directories(contents / "Resources");
  fs::create_directories(contents / "Frameworks");
  // A copy, since the program finds its bundle from its own path.
  fs::copy_file(executable, contents / "MacOS" / "VEK TESSARY");
  const fs::path framework = fs::path(VEK_CEF_FRAMEWORK_PATH).parent_path();
  fs::create_directory_symlink(framework,
                               contents / "Frameworks" / framework.filename());
}

TempBundle::~TempBundle() {
  // Taking an error code keeps remove_all from throwing file errors out of the destructor. The
  // framework is only a symlink, which is removed without touching its target.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string TempBundle::bundle_path() const {
  return folder_ + "/VEK TESSARY.app";
}

std::string TempBundle::resources_path() const {
  return bundle_path() + "/Contents/Resources";
}

int TempBundle::Run(const std::vector<std::string>& arguments,
                    std::string* standard_error) const {
  const std::string error_path = folder_ + "/stderr.txt";
  const pid_t child = Start(arguments, error_path);
  int status = 0;
  // The wait must come before the read, or the error file could still be incomplete.
  waitpid(child, &status, 0);
  std::ostringstream text;
  text << std::ifstream(error_path).rdbuf();
  *standard_error = text.str();
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t TempBundle::Start(const std::vector<std::string>& arguments,
                        const std::string& standard_error_path) const {
  // argv holds pointers into `program` and `arguments`, so both must live until execv.
  const std::string program = bundle_path() + "/Contents/MacOS/VEK TESSARY";
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int error_fd =
        open(standard_error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(error_fd, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers copied from the parent, and Run
    // returns 127.
    _exit(127);
  }
  return child;
}
