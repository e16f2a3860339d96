/*
 * Copies the built bundle into a temporary folder, starts its program there and controls the
 * running process for the tests. BundleCopy owns the folder and BundleRun owns one child process,
 * whose output goes to a file in that folder, so a run should be destroyed before its copy.
 * Leftover processes are found by looking for the folder's path in the command lines under /proc.
 * In BundleRun, pid_ is -1 when the start failed or the child has been reaped, and the methods
 * that wait for or signal the process test it first.
 */
#include "tests/bundle/bundle_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

extern char** environ;

BundleCopy::BundleCopy() {
  std::string pattern = fs::temp_directory_path() / "vek_bundle_XXXXXX";
  // mkdtemp replaces the X characters inside `pattern` and returns a pointer into it, so the
  // string must be writable, and folder_ takes its own copy.
  folder_ = mkdtemp(pattern.data());
  fs::copy(VEK_BUNDLE_DIR, bundle_path(), fs::copy_options::recursive);
}

// Processes started from the copy (the engine ends on its own once its browser is gone) may
// still write into it: they end before the folder goes, so none of it is left behind.
BundleCopy::~BundleCopy() {
  if (!WaitUntilNoProcessUses(folder_, std::chrono::seconds(10))) {
    // SIGKILL takes effect after kill returns, hence the second wait before the folder is removed.
    for (pid_t pid : ProcessesWith(folder_))
      kill(pid, SIGKILL);
    WaitUntilNoProcessUses(folder_, std::chrono::seconds(10));
  }
  // The overload with an error code reports a failed removal without throwing, which would end the
  // test program from inside a destructor.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::vector<pid_t> ProcessesWith(const std::string& text, const std::string& also) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    // Processes are the entries of /proc with all-digit names; others, such as "self", are passed
    // over, which also keeps stoi below from failing on them.
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::string command_line;
    try {
      std::ifstream file(entry.path() / "cmdline", std::ios::binary);
      command_line.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      continue;  // the process ended while its command line was read
    }
    // Arguments in cmdline are separated by NUL bytes, so a text with a space between two
    // arguments does not match. An empty `also` is found at position 0 and so excludes nothing. A
    // process that has ended but is not yet reaped has an empty command line and no longer counts.
    if (command_line.find(text) != std::string::npos &&
        command_line.find(also) != std::string::npos) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

bool WaitUntilNoProcessUses(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The search comes before the deadline test, so even a timeout of zero looks once.
  while (!ProcessesWith(text).empty()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string BundleCopy::framework_path() const {
  return bundle_path() +
         "/Contents/Frameworks/Chromium Embedded Framework.framework/Chromium Embedded Framework";
}

BundleRun::BundleRun(const BundleCopy& bundle,
                     const std::vector<std::string>& arguments,
                     const std::string& temp_folder,
                     const std::vector<std::string>& environment)
    : output_path_(bundle.folder() + "/output.txt") {
  const std::string program = bundle.executable_path();
  // The array holds pointers into `program` and `arguments`, which must stay unchanged until
  // posix_spawn returns.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> variables = environment;
  variables.push_back("TMPDIR=" + temp_folder);
  // A variable given here takes the place of the test's own of that name.
  auto given = [&variables](const std::string& variable) {
    // The name keeps its "=", so a given "TMPDIR=" replaces only that variable and not a longer
    // name that begins with the same letters.
    const std::string name = variable.substr(0, variable.find('=') + 1);
    for (const std::string& own : variables) {
      if (own.rfind(name, 0) == 0)
        return true;
    }
    return false;
  };
  for (char** variable = environ; *variable; ++variable) {
    if (!given(*variable))
      variables.push_back(*variable);
  }
  // The pointers are taken only once `variables` is complete, because a further push_back could
  // move the strings.
  std::vector<char*> envp;
  for (std::string& variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, output_path_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The actions run in the order they were added: standard error is opened on the file, then
  // standard output is made a duplicate of it. Both share one file offset, so neither overwrites
  // the other.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  // Its own process group, so that Kill() also ends the processes it starts.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group whose id is the child's own pid, which is what lets Kill() address
  // it as -pid_.
  posix_spawnattr_setpgroup(&attributes, 0);
  if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0)
    pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

BundleRun::~BundleRun() {
  Kill();
}

int BundleRun::Wait() {
  if (pid_ == -1)
    return -1;
  int status = 0;
  // A signal that arrives in this process can interrupt waitpid before the child ends, so that
  // case tries again.
  while (waitpid(pid_, &status, 0) == -1 && errno == EINTR) {
  }
  // After reaping, the system may give the number to another process, so it must not be signalled
  // any more.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> BundleRun::WaitFor(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (pid_ != -1) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs. The child is checked before the
    // deadline, so an end just before the limit is still seen.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

void BundleRun::Kill() {
  if (pid_ == -1)
    return;
  // The negative pid addresses the whole group. Wait() then reaps the child and resets pid_, so a
  // later Kill(), as from the destructor, does nothing.
  kill(-pid_, SIGKILL);
  Wait();
}

void BundleRun::Signal(int signal) {
  if (pid_ != -1)
    kill(pid_, signal);
}

bool BundleRun::WaitUntilItLocks(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pid_ == -1)
      return false;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd != -1) {
      struct flock probe = {};
      probe.l_type = F_WRLCK;
      probe.l_whence = SEEK_SET;
      // F_GETLK takes no lock: it asks whether a write lock on the whole file would be possible
      // and, if not, fills `probe` with the lock in the way. Comparing l_pid makes sure that the
      // program itself holds it, not some other process. A file that does not exist yet just leads
      // to another round.
      const bool locked = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK &&
                          probe.l_pid == pid_;
      close(fd);
      if (locked)
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string BundleRun::Output() const {
  std::ostringstream text;
  // The file is read afresh on each call, so this also works while the program is still running.
  text << std::ifstream(output_path_).rdbuf();
  return text.str();
}
