/*
 * Holds a JSON tree in memory, changes single members of it and writes the whole back. A caller
 * may read an existing file first or start from the null document, which turns into an object at
 * the first successful replaceKey. Both forms of replaceKey ask Place for the object to change,
 * and Place checks types before it indexes. Changes stay in memory until writeConfiguration passes
 * the styled text to ReplaceFile.
 */
#include "tools/mox-configure/configuration_document.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <json/reader.h>
#include <json/writer.h>

#include "platform/log.h"
#include "tools/mox-configure/file_writing.h"

namespace {

constexpr char kConfigObject[] = "config";

bool IsObjectOrNull(const Json::Value& value) {
  return value.isNull() || value.isObject();
}

// Gives `member` the value `value`, keeping the comments written around the old value.
void Replace(Json::Value& member, Json::Value value) {
  // JsonCpp stores comments in the value they belong to, so plain assignment would drop them. They
  // are copied to the new value before it moves in.
  for (const Json::CommentPlacement placement :
       {Json::commentBefore, Json::commentAfterOnSameLine, Json::commentAfter}) {
    if (member.hasComment(placement))
      value.setComment(member.getComment(placement), placement);
  }
  member = std::move(value);
}

}  // namespace

ConfigurationDocument::ConfigurationDocument(std::string configFileName)
    : configFileName_(std::move(configFileName)) {}

ConfigurationDocument::ReadResult ConfigurationDocument::readConfiguration(std::string* error) {
  struct stat info;
  // lstat also finds a link whose target is gone; that counts as a file that cannot be read, not
  // as a missing one. ENOTDIR means that part of the path is not a folder.
  if (lstat(configFileName_.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
    return ReadResult::kMissing;
  std::ifstream file(configFileName_, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) {
    *error = "Cannot read " + configFileName_ + ": " + std::strerror(errno);
    return ReadResult::kFailed;
  }
  // Parsed into a local value, so that a failure leaves the current document unchanged.
  Json::Value document;
  bool parsed = false;
  try {
    // The last argument keeps the comments. The reader can also throw, for instance on very deep
    // nesting, and `parsed` then stays false.
    parsed = Json::Reader().parse(text, document, true);
  } catch (const Json::Exception&) {
  }
  if (!parsed) {
    *error = configFileName_ + " is not valid JSON";
    return ReadResult::kFailed;
  }
  configRoot_ = std::move(document);
  platform::Log::Write("foo");
  return ReadResult::kRead;
}

Json::Value* ConfigurationDocument::Place(bool atRoot) {
  if (!IsObjectOrNull(configRoot_))
    return nullptr;
  if (atRoot)
    return &configRoot_;
  // Checked first, because indexing a value of another type by name is an error in JsonCpp.
  if (configRoot_.isMember(kConfigObject) && !configRoot_[kConfigObject].isObject())
    return nullptr;
  // Indexing adds a missing member as null, and turns a null root into an object.
  Json::Value& config = configRoot_[kConfigObject];
  if (config.isNull())
    config = Json::Value(Json::objectValue);
  return &config;
}

bool ConfigurationDocument::replaceKey(const std::string& key, const std::string& value,
                                       bool atRoot) {
  Json::Value* place = Place(atRoot);
  if (!place)
    return false;
  Replace((*place)[key], Json::Value(value));
  return true;
}

bool ConfigurationDocument::replaceKey(const std::string& key,
                                       const std::vector<std::string>& values, bool atRoot) {
  Json::Value* place = Place(atRoot);
  // A "config" object that Place has just made has no members, so this test cannot fail after such
  // a change.
  if (!place || (place->isMember(key) && !(*place)[key].isArray()))
    return false;
  Json::Value array(Json::arrayValue);
  for (const std::string& value : values)
    array.append(value);
  // The old elements are not merged: ["a", "b"] set to {"c"} becomes ["c"].
  Replace((*place)[key], std::move(array));
  return true;
}

std::string ConfigurationDocument::jsonString() const {
  return Json::StyledWriter().write(configRoot_);
}

bool ConfigurationDocument::writeConfiguration(std::string* error) const {
  const std::filesystem::path folder = std::filesystem::path(configFileName_).parent_path();
  std::error_code folder_error;
  // A bare file name has no parent folder, and there is nothing to make.
  if (!folder.empty())
    std::filesystem::create_directories(folder, folder_error);
  if (folder_error) {
    *error = folder_error.message();
    return false;
  }
  return ReplaceFile(configFileName_, jsonString() + "\n", error);
}
