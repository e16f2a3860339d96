/*
 * Runs a shell script as root and passes its output on while it is still running.
 * RunPrivilegedScript first has the file examined: a non-empty reason means refusal, and the
 * prepared result goes back untouched. Otherwise the shell is started through the authorization
 * layer and its output is read in a loop. Each chunk becomes text if it is valid UTF-8, goes to
 * the observer, and is then copied to standard output as raw bytes. The exit status is collected
 * only after the output has ended.
 */
#include "tools/common/privileged_script.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/authorization.h"
#include "platform/log.h"

namespace {

constexpr char kShell[] = "/bin/sh";

// Whether `bytes` are whole UTF-8 characters in their shortest form, without surrogates and
// not above U+10FFFF.
bool IsValidUtf8(std::string_view bytes) {
  // At the top of each pass `index` stands on the first byte of a character.
  for (size_t index = 0; index < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[index]);
    size_t length = 1;
    uint32_t code = lead;
    uint32_t smallest = 0;
    // A byte from 0x80 to 0xBF can only continue a character, and one from 0xF8 up would announce
    // more than four bytes.
    if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0))
      return false;
    // Tested from the highest range down, because each test has only a lower bound. For C3 A9 the
    // lead gives length 2 and code 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xF0)
      length = 4, code = lead & 0x07, smallest = 0x10000;
    else if (lead >= 0xE0)
      length = 3, code = lead & 0x0F, smallest = 0x800;
    else if (lead >= 0xC0)
      length = 2, code = lead & 0x1F, smallest = 0x80;
    // Checked before the loop below, which would otherwise read past the end of a cut-off
    // character.
    if (index + length > bytes.size())
      return false;
    for (size_t next = index + 1; next < index + length; ++next) {
      const unsigned char byte = static_cast<unsigned char>(bytes[next]);
      if ((byte & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (byte & 0x3F);
    }
    // `smallest` catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    index += length;
  }
  return true;
}

std::optional<std::string> TextOf(const char* bytes, size_t size) {
  if (!IsValidUtf8(std::string_view(bytes, size)))
    return std::nullopt;
  return std::string(bytes, size);
}

// The owner of this program's executable; root when it cannot be told.
uid_t ProgramOwner() {
  struct stat info;
  // stat follows the link to the executable itself. With the fallback of 0, only scripts owned by
  // root pass the owner test.
  return stat("/proc/self/exe", &info) == 0 ? info.st_uid : 0;
}

// Why the file at `path` must not run as root; "" when it may.
std::string WhyUnsafeToRunAsRoot(const std::string& path) {
  struct stat info;
  // lstat, not stat: a link must be seen as a link and not as the file it points to.
  if (lstat(path.c_str(), &info) != 0)
    return std::string("it cannot be examined: ") + std::strerror(errno);
  if (S_ISLNK(info.st_mode))
    return "it is a symbolic link";
  if (!S_ISREG(info.st_mode))
    return "it is not a regular file";
  if (info.st_uid != 0 && info.st_uid != ProgramOwner())
    return "it belongs to user " + std::to_string(info.st_uid);
  if (info.st_mode & (S_IWGRP | S_IWOTH))
    return "others than its owner can change it";
  return std::string();
}

void CopyToStandardOutput(const char* bytes, size_t size) {
  // The bytes go out unconverted, so output that is not UTF-8 is still copied whole; the flush
  // makes each chunk appear at once.
  std::fwrite(bytes, 1, size, stdout);
  std::fflush(stdout);
}

}  // namespace

ScriptResult RunPrivilegedScript(const std::string& script,
                                 const std::vector<std::string>& arguments,
                                 const std::optional<std::string>& fallback,
                                 const ScriptChunkObserver& observe_chunk) {
  platform::Log::Write("Running script " + script + "\n");
  ScriptResult result{fallback};
  // pkexec starts the shell in root's home folder: the path must not depend on where we are.
  std::error_code ignored;
  // An empty path stays empty, so that lstat fails on it and the script is refused.
  const std::string path =
      script.empty() ? script : std::filesystem::absolute(script, ignored).string();
  const std::string unsafe = WhyUnsafeToRunAsRoot(path);
  if (!unsafe.empty()) {
    platform::Log::Write("Refusing to run script " + script + " as root: " + unsafe);
    return result;
  }
  // The shell takes its first argument as the script to run and hands the rest to it as $1, $2 and
  // so on.
  std::vector<std::string> shell_arguments = {path};
  shell_arguments.insert(shell_arguments.end(), arguments.begin(), arguments.end());
  std::string error;
  const std::unique_ptr<platform::Task> task =
      platform::Authorization::ExecuteWithPrivileges(kShell, shell_arguments, &error);
  if (!task) {
    std::printf("AuthorizationExecuteWithPrivileges returned %ld\n", -1L);
    std::fflush(stdout);
    platform::Log::Write(error);
    return result;
  }
  char buffer[kScriptOutputChunkSize];
  for (ssize_t count; (count = task->ReadStandardOutput(buffer, sizeof buffer)) > 0;) {
    // Overwritten on each pass: 300 bytes read as 128, 128 and 44 leave only the text of the last
    // 44.
    result.text = TextOf(buffer, static_cast<size_t>(count));
    if (observe_chunk)
      observe_chunk(result.text);
    CopyToStandardOutput(buffer, static_cast<size_t>(count));
  }
  // Comes after the reading loop, since a script blocked on unread output could not exit.
  task->WaitUntilExit();
  if (task->GetTerminationReason() == platform::TerminationReason::kExit)
    result.exit_status = task->TerminationStatus();
  return result;
}

std::string TextOrNull(const std::optional<std::string>& text) {
  return text ? *text : "(null)";
}
