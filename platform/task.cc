/*
 * Runs a child process through posix_spawn and collects its end with waitpid. The setters only
 * store values; Launch turns them into argument arrays, file actions and signal attributes, and on
 * success stores pid_ and, if asked for, the read end of an output pipe. WaitUntilExit and
 * IsRunning both reap the child, and whichever sees the end first records it in ended_ and the
 * termination fields.
 */
#include "platform/task.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// An argv- or envp-style array pointing into `strings`, which must outlive it.
std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
  // The pointers lead into the strings' own buffers, so `strings` must not be changed while the
  // array is in use.
  std::vector<char*> pointers;
  for (std::string& text : strings)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Spawn attributes that give the child default signal handling and no blocked signals,
// whatever this process set up for itself.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    // Without these flags posix_spawn would ignore both signal sets.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Collects steps that the child carries out in the order they were added, before the program
// starts.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  void ChangeDirectory(const std::string& path) {
    posix_spawn_file_actions_addchdir_np(&actions_, path.c_str());
  }
  void OpenStandardOutput(const std::string& path) {
    posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  }
  void ReadNothingOnStandardInput() {
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  void WriteStandardOutputTo(int fd) {
    // The duplicate does not inherit close-on-exec, so it stays open in the program while the
    // pipe's original ends close.
    posix_spawn_file_actions_adddup2(&actions_, fd, STDOUT_FILENO);
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Returns false so that a caller can report and leave in one statement.
bool Fail(std::string* error, const std::string& reason) {
  if (error)
    *error = reason;
  return false;
}

}  // namespace

Task::Task() = default;

Task::~Task() {
  if (standard_output_ >= 0)
    close(standard_output_);
}

void Task::SetExecutablePath(const std::string& path) {
  executable_path_ = path;
}

void Task::SetArguments(const std::vector<std::string>& arguments) {
  arguments_ = arguments;
}

void Task::SetEnvironment(const std::map<std::string, std::string>& environment) {
  environment_ = environment;
}

void Task::SetCurrentDirectory(const std::string& path) {
  current_directory_ = path;
}

void Task::SetStandardOutputPath(const std::string& path) {
  standard_output_path_ = path;
}

bool Task::Launch(std::string* error) {
  // pid_ is set only after a successful spawn, so a failed launch may be tried again.
  if (pid_ != 0)
    return Fail(error, "The task was launched before");
  if (executable_path_.empty())
    return Fail(error, "No executable path");
  // By convention the first argument is the program itself; the caller's arguments follow it.
  std::vector<std::string> argv_strings = {executable_path_};
  argv_strings.insert(argv_strings.end(), arguments_.begin(), arguments_.end());
  std::vector<char*> argv = NullTerminated(argv_strings);
  std::vector<std::string> environment_strings;
  // An environment that was set but is empty gives the child no variables, whereas one never set
  // passes on this process's.
  if (environment_) {
    for (const auto& [name, value] : *environment_)
      environment_strings.push_back(name + "=" + value);
  }
  std::vector<char*> envp = NullTerminated(environment_strings);
  FileActions actions;
  // Added before the output file is opened, so a relative output path is resolved in the child's
  // folder.
  if (!current_directory_.empty())
    actions.ChangeDirectory(current_directory_);
  if (!standard_output_path_.empty())
    actions.OpenStandardOutput(standard_output_path_);
  // Both ends close on exec; the child keeps only the copy on its standard output.
  int output_pipe[2] = {-1, -1};
  if (pipes_standard_output_) {
    if (pipe2(output_pipe, O_CLOEXEC) != 0)
      return Fail(error, std::string("Cannot make a pipe: ") + strerror(errno));
    actions.ReadNothingOnStandardInput();
    actions.WriteStandardOutputTo(output_pipe[1]);
  }
  SpawnAttributes attributes;
  pid_t pid = 0;
  const int result = posix_spawn(&pid, executable_path_.c_str(), actions.get(), attributes.get(),
                                 argv.data(), environment_ ? envp.data() : environ);
  if (pipes_standard_output_) {
    // The parent must give up its write end, or reading would never reach the end of the output.
    // The read end is kept only if a child was started.
    close(output_pipe[1]);
    if (result != 0)
      close(output_pipe[0]);
    else
      standard_output_ = output_pipe[0];
  }
  // posix_spawn returns the error number itself, so the message is made from `result` and not from
  // errno.
  if (result != 0)
    return Fail(error, "Cannot launch " + executable_path_ + ": " + strerror(result));
  pid_ = pid;
  return true;
}

ssize_t Task::ReadStandardOutput(char* buffer, size_t size) {
  if (standard_output_ < 0)
    return -1;
  ssize_t result;
  // A signal handler can interrupt the read before data arrives; that is no error, so it is tried
  // again.
  do {
    result = read(standard_output_, buffer, size);
  } while (result < 0 && errno == EINTR);
  return result;
}

// With the output pipe, read to its end before calling this: a child blocked on a full pipe does
// not exit. Once ended_ is set there is no further waitpid, as the system may have given the id to
// another process.
void Task::WaitUntilExit() {
  if (pid_ == 0 || ended_)
    return;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, 0);
  } while (result < 0 && errno == EINTR);
  if (result == pid_)
    RecordEnd(status);
  else
    RecordUnobservableEnd();
}

bool Task::IsRunning() {
  if (pid_ == 0 || ended_)
    return false;
  int status = 0;
  // WNOHANG makes waitpid return 0 while the child runs, which leaves ended_ false; an interrupted
  // call also counts as still running.
  const pid_t result = waitpid(pid_, &status, WNOHANG);
  if (result == pid_)
    RecordEnd(status);
  else if (result < 0 && errno != EINTR)
    RecordUnobservableEnd();
  return !ended_;
}

// Reached when waitpid fails, as it does if the child was already collected. Setting ended_ keeps
// IsRunning from reporting true for ever.
void Task::RecordUnobservableEnd() {
  ended_ = true;
  termination_reason_ = TerminationReason::kExit;
  termination_status_ = -1;
}

// Unpacks the waitpid status: a child that calls exit(3) gives kExit and 3, one killed by SIGKILL
// gives kUncaughtSignal and 9.
void Task::RecordEnd(int wait_status) {
  ended_ = true;
  if (WIFSIGNALED(wait_status)) {
    termination_reason_ = TerminationReason::kUncaughtSignal;
    termination_status_ = WTERMSIG(wait_status);
  } else {
    termination_reason_ = TerminationReason::kExit;
    termination_status_ = WEXITSTATUS(wait_status);
  }
}

}  // namespace platform
