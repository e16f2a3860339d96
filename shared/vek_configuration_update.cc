/*
 * Takes over a configuration sent as JSON text: parses it, keeps what the whitelist admits, stores
 * the result in memory and then replaces the file on disk. A message that does not parse or has no
 * "config" object changes neither. The stored settings are read here but not changed.
 */
#include "shared/vek_configuration.h"

#include <json/writer.h>

#include "include/base/cef_logging.h"
#include "mac/VekTessary/Source/platform_info.h"
#include "shared/vek_configuration_file.h"
#include "shared/vek_configuration_json.h"

void VekConfiguration::updateConfig(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string path = platform_info::configFilePath(false);
  LOG(ERROR) << "Updating config [" << path << "]: " << Masked(text);

  Json::Value message;
  if (!vek_configuration_json::Parse(text, &message)) {
    LOG(ERROR) << "Could not parse JSON for `UpdateConfig` message: "
               << Masked(text);
    return;
  }
  // The isObject() test comes first because JsonCpp's get() does not accept an array or a scalar.
  if (!message.isObject() || !message.get("config", Json::Value()).isObject()) {
    LOG(ERROR) << "Received updateConfig message without `config`: "
               << Masked(text);
    return;
  }

  // Memory is updated before the write, so after a failed write it holds the new document while
  // the file keeps the old one.
  document_ = RewrittenDocument(message);
  config_text_ = Json::StyledWriter().write(document_);

  std::string reason;
  if (!vek_configuration_file::Replace(path, config_text_ + "\n", &reason)) {
    LOG(ERROR) << "Could not write config [" << path << "]: " << reason
               << "; the file is unchanged";
  }
}

// "toolkitUrl", the whitelisted top-level members of |message| and the
// whitelisted scalars of its "config" object.
Json::Value VekConfiguration::RewrittenDocument(
    const Json::Value& message) const {
  Json::Value document(Json::objectValue);
  // Comes from the stored settings; the loop below replaces it if the message carries a
  // "toolkitUrl" that is admitted.
  const auto toolkit_url = settings_.find("toolkitUrl");
  document["toolkitUrl"] =
      toolkit_url == settings_.end() ? std::string() : toolkit_url->second;
  document["config"] = Json::Value(Json::objectValue);

  for (const std::string& name : message.getMemberNames()) {
    if (name != "config") {
      if (!IsIgnored(name) && IsWhitelisted(name))
        document[name] = message[name];
      continue;
    }
    const Json::Value& config = message[name];
    for (const std::string& member : config.getMemberNames()) {
      const std::string key = "config." + member;
      LOG(ERROR) << "Checking key:" << key;
      // Arrays and objects are dropped here, unlike at the top level: with "config.a" whitelisted,
      // an "a" of 5 is kept and one of [5] is not.
      if (IsWhitelisted(key) && vek_configuration_json::IsScalar(config[member]))
        document["config"][member] = config[member];
    }
  }
  return document;
}
