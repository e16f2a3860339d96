/*
 * Starts Chromium as a child process that talks DevTools over two pipes. LaunchChromium finds the
 * executable, prepares the profile folder and its preferences, opens the log, creates the pipes,
 * builds the arguments and spawns; the first step that fails fills in `error` and ends the launch.
 * Preferences are written before the spawn so that the new process finds them at start. On success
 * the caller owns the parent's two pipe ends and the pid, which it has to reap.
 */
#include "libcef/devtools/chromium_launcher.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <unistd.h>

#include <json/reader.h>
#include <json/writer.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "libcef/devtools/devtools_log.h"

extern char** environ;

namespace cef_engine::devtools {

namespace {

// Below this, the parent's copies of the pipe ends could collide with the child's fds 3 and 4.
constexpr int kFirstSpareFd = 10;

constexpr char kDefaultExecutable[] = "chromium";

// Owns a descriptor and closes it on scope exit, so an early return in the launch path frees what
// was opened; a negative value means none. Copying is barred because two owners would close the
// same number twice.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0)
      close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;

  int get() const { return fd_; }
  // Hands the descriptor to the caller and leaves -1, so the destructor no longer closes it.
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) {
    if (fd_ >= 0)
      close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

std::string ErrnoText(int error_number) {
  return strerror(error_number);
}

bool IsSwitch(const std::string& argument) {
  // More than two characters, so a bare "--", which would turn the switches after it into plain
  // arguments, is refused.
  return argument.size() > 2 && argument.compare(0, 2, "--") == 0;
}

// A pipe whose ends sit above the fds the child will use; both ends close on exec.
bool MakePipe(ScopedFd* read_end, ScopedFd* write_end, std::string* error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *error = "Could not create the DevTools pipe: " + ErrnoText(errno);
    return false;
  }
  ScopedFd low_read(fds[0]);
  ScopedFd low_write(fds[1]);
  // pipe2 hands out the lowest free numbers, which may be 3 and 4; F_DUPFD_CLOEXEC picks the
  // lowest free one from 10 up, and the low originals close on return. Were the message end 3,
  // SetChildFds would overwrite it when placing the command end there.
  read_end->reset(fcntl(low_read.get(), F_DUPFD_CLOEXEC, kFirstSpareFd));
  write_end->reset(fcntl(low_write.get(), F_DUPFD_CLOEXEC, kFirstSpareFd));
  if (read_end->get() < 0 || write_end->get() < 0) {
    *error = "Could not create the DevTools pipe: " + ErrnoText(errno);
    return false;
  }
  return true;
}

bool PrepareProfileFolder(const std::string& profile_dir, std::string* error) {
  if (profile_dir.empty()) {
    *error = "No profile folder given for Chromium";
    return false;
  }
  std::error_code failure;
  std::filesystem::create_directories(profile_dir, failure);
  if (failure) {
    *error = "Could not create Chromium's profile folder \"" + profile_dir +
             "\": " + failure.message();
    return false;
  }
  return true;
}

// `overrides` laid over `base`: objects merged member by member, anything else replaced.
void Merge(const Json::Value& overrides, Json::Value* base) {
  if (!overrides.isObject() || !base->isObject()) {
    *base = overrides;
    return;
  }
  // A member missing from `base` is created as null, which is not an object, so the recursion
  // simply stores the override. {"a":{"x":1}} over {"a":{"x":0,"y":2}} gives {"a":{"x":1,"y":2}}.
  for (const std::string& name : overrides.getMemberNames())
    Merge(overrides[name], &(*base)[name]);
}

// Writes `preferences` over the profile's own; a file that does not parse is replaced.
bool WritePreferences(const std::string& profile_dir, const Json::Value& preferences,
                      std::string* error) {
  if (preferences.isNull())
    return true;
  const std::filesystem::path path =
      std::filesystem::path(profile_dir) / "Default" / "Preferences";
  Json::Value merged(Json::objectValue);
  if (std::ifstream existing{path})
    Json::Reader().parse(existing, merged);
  if (!merged.isObject())
    merged = Json::Value(Json::objectValue);
  Merge(preferences, &merged);
  std::error_code failure;
  std::filesystem::create_directories(path.parent_path(), failure);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << Json::FastWriter().write(merged);
  // Writes are buffered, so a full disk may show up only at the flush.
  if (failure || !file.flush()) {
    *error = "Could not write Chromium's preferences \"" + path.string() + "\"";
    return false;
  }
  return true;
}

// The process's environment, with `programs_folder` first on PATH.
std::vector<std::string> ChildEnvironment(const std::string& programs_folder) {
  std::vector<std::string> variables;
  const char* path = getenv("PATH");
  // With folder /opt/p and PATH=/usr/bin the child gets PATH=/opt/p:/usr/bin; the loop below then
  // skips the inherited PATH so that it appears once.
  if (!programs_folder.empty())
    variables.push_back("PATH=" + programs_folder + (path ? std::string(":") + path : ""));
  for (char** variable = environ; *variable; ++variable) {
    if (programs_folder.empty() || std::string(*variable).rfind("PATH=", 0) != 0)
      variables.push_back(*variable);
  }
  return variables;
}

// Fds 0-4 of the child, then nothing else inherited.
void SetChildFds(posix_spawn_file_actions_t* actions, int log_fd, int command_read_fd,
                 int message_write_fd) {
  // The actions run in the child in this order. log_fd is copied before 3 and 4 are taken, as it
  // may be one of them, and closing from 5 up comes last because the pipe ends being copied are 10
  // or higher. Copies made by dup2 do not close on exec, so they survive.
  posix_spawn_file_actions_addopen(actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions, log_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(actions, log_fd, STDERR_FILENO);
  posix_spawn_file_actions_adddup2(actions, command_read_fd, 3);
  posix_spawn_file_actions_adddup2(actions, message_write_fd, 4);
  posix_spawn_file_actions_addclosefrom_np(actions, 5);
}

// Own process group, default signal dispositions and an empty signal mask.
void SetChildAttributes(posix_spawnattr_t* attributes) {
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(attributes, &signals);
  // 0 makes the child's pid its group id, which ChildProcess needs to signal the whole group
  // through the negative pid.
  posix_spawnattr_setpgroup(attributes, 0);
  posix_spawnattr_setflags(attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

int Spawn(const std::string& executable, const std::vector<std::string>& arguments,
          std::vector<std::string> environment, int log_fd, int command_read_fd,
          int message_write_fd, pid_t* pid) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : environment)
    envp.push_back(variable.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  SetChildFds(&actions, log_fd, command_read_fd, message_write_fd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetChildAttributes(&attributes);
  // posix_spawn returns the error number instead of setting errno, so the caller turns this result
  // into text.
  const int result =
      posix_spawn(pid, executable.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

std::string JoinForLog(const std::string& executable, const std::vector<std::string>& arguments) {
  std::ostringstream line;
  line << executable;
  for (const std::string& argument : arguments)
    line << ' ' << argument;
  return line.str();
}

}  // namespace

std::vector<std::string> BuildChromiumArguments(const LaunchOptions& options) {
  std::vector<std::string> arguments;
  for (const std::string& extra : options.extra_switches) {
    if (IsSwitch(extra))
      arguments.push_back(extra);
    else
      Log(LogSeverity::kWarning, "Ignoring Chromium argument that is not a switch: " + extra);
  }
  // Added after the extra switches: Chromium takes the last value of a repeated switch, so an
  // extra --user-data-dir does not replace this one. --remote-debugging-pipe makes Chromium read
  // commands on fd 3 and write messages on fd 4.
  arguments.insert(arguments.end(),
                   {"--headless", "--remote-debugging-pipe",
                    "--user-data-dir=" + options.profile_dir, "--no-first-run",
                    "--no-default-browser-check", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--no-startup-window",
                    "--disable-back-forward-cache"});
  // Chromium refuses to run as root with its sandbox on.
  if (geteuid() == 0)
    arguments.push_back("--no-sandbox");
  return arguments;
}

std::optional<std::string> FindExecutable(const std::string& name, std::string* error) {
  if (name.find('/') != std::string::npos) {
    if (access(name.c_str(), X_OK) == 0)
      return name;
    *error = "Chromium executable \"" + name + "\" cannot be run: " + ErrnoText(errno);
    return std::nullopt;
  }
  const char* path = getenv("PATH");
  std::istringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty PATH element means the current folder: "/usr/bin::/bin" tries /usr/bin, . and /bin.
    // Directories can also pass X_OK, so they are ruled out separately.
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
      return candidate;
  }
  *error = "Chromium executable \"" + name + "\" was not found on PATH";
  return std::nullopt;
}

std::optional<LaunchedChromium> LaunchChromium(const LaunchOptions& options, std::string* error) {
  const std::optional<std::string> executable = FindExecutable(
      options.executable.empty() ? kDefaultExecutable : options.executable, error);
  if (!executable || !PrepareProfileFolder(options.profile_dir, error) ||
      !WritePreferences(options.profile_dir, options.preferences, error)) {
    return std::nullopt;
  }

  const std::string log_path = options.profile_dir + "/" + kChromiumLogFileName;
  // Appending keeps the output of earlier runs and lets stdout and stderr share the file without
  // overwriting each other.
  ScopedFd log_fd(open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (log_fd.get() < 0) {
    *error = "Could not open Chromium's log file \"" + log_path + "\": " + ErrnoText(errno);
    return std::nullopt;
  }
  ScopedFd command_read, command_write, message_read, message_write;
  if (!MakePipe(&command_read, &command_write, error) ||
      !MakePipe(&message_read, &message_write, error)) {
    return std::nullopt;
  }

  const std::vector<std::string> arguments = BuildChromiumArguments(options);
  LaunchedChromium launched;
  const int result =
      Spawn(*executable, arguments, ChildEnvironment(options.programs_folder), log_fd.get(),
            command_read.get(), message_write.get(), &launched.pid);
  if (result != 0) {
    *error = "Could not start Chromium \"" + *executable + "\": " + ErrnoText(result);
    return std::nullopt;
  }
  Log(LogSeverity::kInfo, "Started Chromium (pid " + std::to_string(launched.pid) +
                              "): " + JoinForLog(*executable, arguments));
  // Only the parent's ends are released. The child's ends close here on return, so that message_fd
  // reaches end of file once Chromium's copies are gone.
  launched.command_fd = command_write.release();
  launched.message_fd = message_read.release();
  return launched;
}

}  // namespace cef_engine::devtools
