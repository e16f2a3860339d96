/*
 * Stores each application's preferences as one JSON object in a file under the user's
 * configuration folder. Getters go through ReadValue and setters through StoreValue; both open the
 * file anew on each call, so nothing is cached. Both hold one mutex while they touch the file. A
 * setter reads the whole store, changes one key and replaces the file, while a getter checks the
 * type of what it finds before converting it.
 */
#include "platform/preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include <json/json.h>

namespace platform {

namespace {

// Serialises the read-modify-write of every store in this process.
std::mutex g_mutex;

// The id becomes a single folder name: a slash or a dot name would lead to another folder, and a
// NUL would cut the path short in C calls.
bool IsValidApplicationId(const std::string& application_id) {
  return !application_id.empty() && application_id != "." && application_id != ".." &&
         application_id.find('/') == std::string::npos &&
         application_id.find('\0') == std::string::npos;
}

std::string ConfigHome() {
  // A relative or empty value is ignored and the home folder is used instead.
  if (const char* config_home = getenv("XDG_CONFIG_HOME"); config_home && *config_home == '/')
    return config_home;
  const char* home = getenv("HOME");
  if (!home || !*home) {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  // An empty result means there is no place for a store; StoreFolder passes that on to its
  // callers.
  return home ? std::string(home) + "/.config" : std::string();
}

std::string StoreFolder(const std::string& application_id) {
  const std::string config_home = ConfigHome();
  if (config_home.empty() || !IsValidApplicationId(application_id))
    return std::string();
  // With HOME "/home/user", no XDG_CONFIG_HOME and the id "app", this gives
  // "/home/user/.config/app".
  return config_home + "/" + application_id;
}

// Missing and unreadable are kept apart because a setter may create a missing store but must not
// overwrite one it could not read.
enum class ReadResult { kRead, kMissing, kUnreadable };

// Reads the store of `folder` into `values`; a missing file is an empty store.
ReadResult ReadStore(const std::string& folder, Json::Value* values) {
  *values = Json::Value(Json::objectValue);
  const std::string path = folder + "/preferences.json";
  std::error_code error;
  // exists() returns false both for an absent file and for a failed check; only `error` tells them
  // apart.
  if (!std::filesystem::exists(path, error))
    return error ? ReadResult::kUnreadable : ReadResult::kMissing;
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return ReadResult::kUnreadable;
  Json::CharReaderBuilder builder;
  std::string errors;
  Json::Value parsed;
  // The root must be an object, since jsoncpp's lookups by key need one. On failure `values` stays
  // the empty object set above.
  if (!Json::parseFromStream(builder, file, &parsed, &errors) || !parsed.isObject())
    return ReadResult::kUnreadable;
  *values = parsed;
  return ReadResult::kRead;
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t written = 0; written < text.size();) {
    const ssize_t result = write(fd, text.data() + written, text.size() - written);
    // A signal may interrupt the write before any byte is taken; it is retried from the same
    // offset. Short writes continue after the bytes already written.
    if (result < 0 && errno == EINTR)
      continue;
    if (result <= 0)
      return false;
    written += static_cast<size_t>(result);
  }
  return true;
}

// Replaces the store file in one step: a temporary file beside it, then a rename.
bool WriteStore(const std::string& folder, const Json::Value& values) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return false;
  Json::StreamWriterBuilder builder;
  const std::string text = Json::writeString(builder, values) + "\n";
  // Being in the same folder keeps the rename within one file system, where it is atomic. mkostemp
  // overwrites the six X characters in place, so the string must be mutable.
  std::string temporary = folder + "/preferences.json.XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return false;
  // The data is flushed before the rename, so that a crash does not leave the final name on a file
  // whose contents never reached the disk.
  const bool written = WriteAll(fd, text) && fsync(fd) == 0;
  // Closed even after a failed write, so the descriptor is not leaked.
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temporary.c_str(), (folder + "/preferences.json").c_str())) {
    // The previous store file is still in place here; only the temporary one goes.
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

Json::Value ReadValue(const std::string& key, const std::string& application_id) {
  const std::string folder = StoreFolder(application_id);
  if (folder.empty())
    return Json::Value();
  std::lock_guard<std::mutex> lock(g_mutex);
  Json::Value values;
  // The result is not needed: a missing or unreadable store leaves an empty object, and the lookup
  // then yields null, which the getters' type checks reject.
  ReadStore(folder, &values);
  return values.get(key, Json::Value());
}

bool StoreValue(const std::string& key, const Json::Value& value,
                const std::string& application_id) {
  const std::string folder = StoreFolder(application_id);
  if (folder.empty())
    return false;
  // Held from the read to the write; otherwise two threads setting different keys could each write
  // back a copy lacking the other's change.
  std::lock_guard<std::mutex> lock(g_mutex);
  Json::Value values;
  if (ReadStore(folder, &values) == ReadResult::kUnreadable)
    return false;
  values[key] = value;
  return WriteStore(folder, values);
}

void Report(bool* valid, bool is_valid) {
  if (valid)
    *valid = is_valid;
}

}  // namespace

std::optional<std::string> Preferences::CopyAppString(const std::string& key,
                                                      const std::string& application_id) {
  const Json::Value value = ReadValue(key, application_id);
  // Numbers and booleans are refused here, although asString would convert them.
  if (!value.isString())
    return std::nullopt;
  return value.asString();
}

bool Preferences::GetAppBooleanValue(const std::string& key, const std::string& application_id,
                                     bool* key_exists_and_has_valid_format) {
  const Json::Value value = ReadValue(key, application_id);
  if (value.isBool()) {
    Report(key_exists_and_has_valid_format, true);
    return value.asBool();
  }
  // Whole numbers count as booleans: 0 is false, 2 is true, while 0.5 is invalid. Values above the
  // int64 range are read as unsigned.
  if (value.isIntegral()) {
    Report(key_exists_and_has_valid_format, true);
    return value.isInt64() ? value.asInt64() != 0 : value.asUInt64() != 0;
  }
  Report(key_exists_and_has_valid_format, false);
  return false;
}

int64_t Preferences::GetAppIntegerValue(const std::string& key, const std::string& application_id,
                                        bool* key_exists_and_has_valid_format) {
  const Json::Value value = ReadValue(key, application_id);
  // 7 and 3.0 are valid; 7.5, true and 2^63 are not, and give 0. Only the flag tells that 0 from a
  // stored one.
  const bool valid = value.isInt64() && !value.isBool();
  Report(key_exists_and_has_valid_format, valid);
  return valid ? value.asInt64() : 0;
}

bool Preferences::SetAppString(const std::string& key, const std::string& value,
                               const std::string& application_id) {
  return StoreValue(key, Json::Value(value), application_id);
}

bool Preferences::SetAppBoolean(const std::string& key, bool value,
                                const std::string& application_id) {
  return StoreValue(key, Json::Value(value), application_id);
}

bool Preferences::SetAppInteger(const std::string& key, int64_t value,
                                const std::string& application_id) {
  return StoreValue(key, Json::Value(static_cast<Json::Int64>(value)), application_id);
}

}  // namespace platform
