#ifndef PLATFORM_TASK_H_
#define PLATFORM_TASK_H_

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How a finished task ended (NSTaskTerminationReason).
enum class TerminationReason { kExit = 1, kUncaughtSignal = 2 };

// A child process started from an executable path and an argument vector, never through a
// shell (the NSTask stand-in). Use one Task from one thread at a time.
class Task {
 public:
  // A task with nothing set, not launched.
  Task();
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  // Neither stops nor waits for a running child; closes the pipe of its output.
  ~Task();

  // The absolute path of the program; no search of PATH.
  void SetExecutablePath(const std::string& path);
  // The arguments after the program's own name.
  void SetArguments(const std::vector<std::string>& arguments);
  // The child's whole environment; without it the child inherits this process's.
  void SetEnvironment(const std::map<std::string, std::string>& environment);
  // The child's working folder; without it this process's.
  void SetCurrentDirectory(const std::string& path);
  // The file that receives the child's standard output, made or emptied at launch (mode
  // 0600, never through a symlink); without it the child writes to this process's.
  void SetStandardOutputPath(const std::string& path);
  // Before Launch, in place of an output file: the child's standard output goes into a pipe
  // that this task reads (ReadStandardOutput), and its standard input reads nothing.
  void SetStandardOutputPipe() { pipes_standard_output_ = true; }

  // Starts the child once. False, with the reason in `error` when given, when no executable
  // path is set, the task was launched before, or the program cannot be started.
  bool Launch(std::string* error = nullptr);

  // Blocks until the launched child has ended; returns at once when it was never launched.
  void WaitUntilExit();

  // True between a successful Launch and the child's end.
  bool IsRunning();

  // After a Launch with the pipe: reads at most `size` bytes of the child's output into
  // `buffer`, blocking until some arrive. The count read, 0 at the end of the output (the
  // child and everything it started have closed it), -1 on an error or without the pipe.
  ssize_t ReadStandardOutput(char* buffer, size_t size);

  // The child's process id; 0 before launch.
  pid_t ProcessIdentifier() const { return pid_; }

  // After the child ended: its exit status, or the number of the signal that ended it; -1
  // when someone else collected the child and its end could not be seen.
  int TerminationStatus() const { return termination_status_; }
  // After the child ended: whether it exited or was ended by a signal.
  TerminationReason GetTerminationReason() const { return termination_reason_; }

 private:
  void RecordEnd(int wait_status);
  void RecordUnobservableEnd();

  std::string executable_path_;
  std::vector<std::string> arguments_;
  std::optional<std::map<std::string, std::string>> environment_;
  std::string current_directory_;
  std::string standard_output_path_;
  bool pipes_standard_output_ = false;
  int standard_output_ = -1;
  pid_t pid_ = 0;
  bool ended_ = false;
  int termination_status_ = 0;
  TerminationReason termination_reason_ = TerminationReason::kExit;
};

}  // namespace platform

#endif  // PLATFORM_TASK_H_
