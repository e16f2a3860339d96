/*
 * Gives the tools' tests their surroundings: temporary files, captured output, an executor that
 * runs tools as the current user and an application that counts requests to quit. The destructors
 * here undo what the constructors set up, so the scope of an object decides how long its effect
 * lasts.
 */
#include "tools/tools_test_support.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/authorization.h"

namespace tools_test {

TempFolder::TempFolder() {
  // mkdtemp writes the final name over the X's, so it needs a buffer it may change; it makes the
  // folder for the owner alone, and chmod then opens it to others.
  std::string pattern = (std::filesystem::temp_directory_path() / "vek_tools_XXXXXX").string();
  path_ = mkdtemp(pattern.data());
  chmod(path_.c_str(), 0755);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, const std::string& text, mode_t mode) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The unnamed stream is closed at the end of the statement, so the text is on file before chmod
  // runs.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  chmod(path.c_str(), mode);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
  struct stat info;
  // lstat does not follow links, so a dangling link counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

CapturedDescriptor::CapturedDescriptor(int fd) : fd_(fd) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vek_captured_XXXXXX").string();
  const int file = mkstemp(pattern.data());
  file_ = pattern;
  // Text still buffered in stdio is flushed to the old target before the switch, and in Take() to
  // the file before the switch back.
  std::fflush(nullptr);
  saved_ = dup(fd_);
  dup2(file, fd_);
  close(file);
}

CapturedDescriptor::~CapturedDescriptor() {
  Take();
  unlink(file_.c_str());
}

std::string CapturedDescriptor::Take() {
  // A `saved_` of -1 means already restored, so a second call, such as the destructor's, just
  // reads the file again.
  if (saved_ >= 0) {
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }
  return ReadFile(file_);
}

UnprivilegedExecutor::UnprivilegedExecutor(bool refuses) {
  platform::Authorization::SetExecutorForTesting(
      [this, refuses](const std::string& tool, const std::vector<std::string>& arguments) {
        std::vector<std::string> run = {tool};
        run.insert(run.end(), arguments.begin(), arguments.end());
        // A run is recorded before it starts, so refused ones are listed too.
        runs_.push_back(run);
        auto task = std::make_unique<platform::Task>();
        task->SetExecutablePath(refuses ? "/bin/sh" : tool);
        task->SetArguments(refuses ? std::vector<std::string>{"-c", "exit 126"} : arguments);
        task->SetStandardOutputPipe();
        return task->Launch() ? std::move(task) : nullptr;
      });
}

UnprivilegedExecutor::~UnprivilegedExecutor() {
  platform::Authorization::SetExecutorForTesting(nullptr);
}

RecordingApplication* RecordingApplication::Get() {
  return dynamic_cast<RecordingApplication*>(
      platform::Application::SharedApplication<RecordingApplication>());
}

}  // namespace tools_test
