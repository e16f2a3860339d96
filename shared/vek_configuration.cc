/*
 * Loads the JSON configuration, keeps it as typed values in memory and reports changes to
 * registered callbacks. A text passes through parseJSONConfiguration to ApplyMember, which filters
 * the names and hands the values to SaveConfigurationSetting; that stores them as permissions or
 * settings and calls the key's callback if the value changed. MainProcess sets the start-up order:
 * load, credential, client with callbacks, then the lock. Configuration texts and setting values
 * go through the masking helpers at the end before they are logged.
 */
#include "shared/vek_configuration.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <log4cxx/logger.h>

#include "common/file_util.h"
#include "common/string_util.h"
#include "include/base/cef_logging.h"
#include "mac/VekTessary/Source/platform_info.h"
#include "shared/lock_file.h"
#include "shared/log_proxy_appender.h"
#include "shared/vek_configuration_file.h"
#include "shared/vek_configuration_json.h"
#include "shared/vek_sound_manager.h"
#include "shared/vek_tessary.h"

namespace {

using vek_configuration_json::IsScalar;
using vek_configuration_json::Parse;

// The length is fixed, so a log does not show how long the hidden text was.
constexpr char kMask[] = "********";

// Installed by the package beside the bundle's other resources.
constexpr char kHeaderCredentialPath[] = "Contents/Resources/headerCredential";

// Every key whose change runs ChangeCallback, in registration order.
constexpr const char* kCallbackKeys[] = {
    "allowalttab", "hidetaskbar",  "singlewindow", "showwindowmaximized",
    "allowdiskfilelogging", "mox_url", "moxurl", "contentcache",
    "startupurl", "mutevolume", "unmutevolume", "testexit"};

struct DefaultPermission {
  const char* key;
  bool value;
};

// The state before any text is applied. The keys are lower-cased when stored; a permission that is
// not in this table, such as "disablegpu", reads as false until it is set.
constexpr DefaultPermission kDefaultPermissions[] = {
    {"AllowAltTab", false},          {"AllowMouseRightClick", false},
    {"ClearClipboardOnBegin", true}, {"ClearClipboardOnExit", true},
    {"HideTaskBar", true},           {"SingleWindow", true},
    {"CacheBrowserToMemory", true},  {"AllowFunctionKeys", false},
    {"AllowAltKeys", false},         {"AllowMenuKeys", false},
    {"AllowPrintScreen", false},     {"AllowDiskFileLogging", false},
    {"AllowSystemEventLogging", false}, {"ShowWindowMaximized", true},
    {"autoUpdate", false},
};

// The members of |root| in ascending byte order of their names; an array's
// elements are named by their decimal indexes, a scalar has none.
std::vector<std::pair<std::string, const Json::Value*>> MembersOf(
    const Json::Value& root) {
  // The pointers lead into the caller's root, so the result is usable only while that value lives
  // unchanged.
  std::vector<std::pair<std::string, const Json::Value*>> members;
  if (root.isObject()) {
    for (const std::string& name : root.getMemberNames())
      members.emplace_back(name, &root[name]);
  } else if (root.isArray()) {
    for (Json::ArrayIndex i = 0; i < root.size(); ++i)
      members.emplace_back(std::to_string(i), &root[i]);
    // Text order differs from number order: with eleven elements, "10" comes before "2".
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return members;
}

bool Contains(const std::vector<std::string>& list, const std::string& key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

constexpr char kBlanks[] = " \t\r\n";

// The span [first, second) of the scalar value's text that begins at |start|:
// a string's content without its quotes (to the end of the text when it is
// not closed), or a bare token. Empty for a list or an object.
std::pair<size_t, size_t> ScalarSpan(const std::string& text, size_t start) {
  // The empty span makes the caller search on inside the list or object, where an inner "secret"
  // member is then found by itself.
  if (text[start] == '{' || text[start] == '[')
    return {start, start};
  if (text[start] != '"') {
    const size_t end = text.find_first_of(std::string(",}]") + kBlanks, start);
    return {start, std::min(end, text.size())};
  }
  size_t end = start + 1;
  for (; end < text.size() && text[end] != '"'; ++end) {
    // An escaped quote must not end the string. A backslash as the last character moves the index
    // past the end of the text, which is why the result is clamped below.
    if (text[end] == '\\')
      ++end;
  }
  return {start + 1, std::min(end, text.size())};
}

// Masks the raw text of the value after every "secret" member name, so that
// escaped values and texts that do not parse are covered as well.
std::string MaskSecretMembers(const std::string& text) {
  static const std::string kName = "\"secret\"";
  std::string result;
  size_t copied = 0;
  // The search resumes after the last name or masked value, so it always moves forward. In
  // {"secret":"abc"} the name is found at 1 and the colon at 9; the value spans 11 to 14, and
  // copying resumes at 14 with the closing quote.
  for (size_t pos = 0; (pos = text.find(kName, pos)) != std::string::npos;) {
    pos += kName.size();
    size_t start = text.find_first_not_of(kBlanks, pos);
    // Without a colon the word is a value and not a member name, as in ["secret"], and stays as it
    // is.
    if (start == std::string::npos || text[start] != ':')
      continue;
    start = text.find_first_not_of(kBlanks, start + 1);
    if (start == std::string::npos)
      break;
    const auto [first, last] = ScalarSpan(text, start);
    if (first == last)
      continue;
    result.append(text, copied, first - copied).append(kMask);
    copied = pos = last;
  }
  return result.append(text, copied);
}

// Gathers the decoded values at any depth, so that copies of them elsewhere in a text can be
// masked too. Secrets that are not strings are left to the pass over the raw text.
void CollectSecretValues(const Json::Value& value,
                         std::vector<std::string>* secrets) {
  if (value.isObject()) {
    for (const std::string& name : value.getMemberNames()) {
      const Json::Value& member = value[name];
      if (name == "secret" && member.isString())
        secrets->push_back(member.asString());
      CollectSecretValues(member, secrets);
    }
  } else if (value.isArray()) {
    for (const Json::Value& element : value)
      CollectSecretValues(element, secrets);
  }
}

}  // namespace

// Both lists are matched with exact case. The "config." entries admit members of the nested
// "config" object, which are then stored without that prefix.
VekConfiguration::VekConfiguration()
    : key_whitelist_{"toolkitUrl",
                     "ouIds",
                     "deviceId",
                     "secret",
                     "config",
                     "updateDate",
                     "config.autoUpdate",
                     "config.baseUrl",
                     "config.contentCache",
                     "config.contentCacheEnable",
                     "config.ryxDeviceId",
                     "config.ryxDeviceName",
                     "config.deviceId",
                     "config.districtId",
                     "config.districtName",
                     "config.groupKey",
                     "config.httpsProxy",
                     "config.moxUrl",
                     "config.loadSimulationEnable",
                     "config.orgUnitId",
                     "config.orgUnitName",
                     "config.schoolId",
                     "config.schoolName",
                     "config.startupUrl",
                     "config.updateDate",
                     "config.updateFile"},
      ignored_keys_{"createDate",  "internalIp",      "externalIp",
                    "joinType",    "lastSeenDate",    "latitude",
                    "longitude",   "computerDetails", "groupIds",
                    "createdFromLoader", "client"},
      sound_manager_(std::make_unique<VekSoundManager>()) {
  // Only fetched, so that the store's logger exists like the other units'.
  log4cxx::Logger::getLogger("com.vek.kx.VekConfiguration");
  AddLogAppender();
  setupDefaultPermissions();
}

// Defined here because the header only declares the lock file and sound manager types, and their
// unique_ptr members need complete types to be destroyed.
VekConfiguration::~VekConfiguration() = default;

// Code run by the constructor must not call this or the one-argument maskSecret: entering the
// initialisation of the same static again is undefined behaviour.
VekConfiguration* VekConfiguration::get() {
  // Never destroyed: the lock it holds lasts until the process ends.
  static VekConfiguration* const instance = new VekConfiguration();
  return instance;
}

// The file is applied before the callbacks are registered, so its values trigger none of them at
// start-up. The lock comes last: when another browser holds it, the configuration is already
// loaded but the result is still -1.
int VekConfiguration::MainProcess(VekCefClient* client) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  try {
    Init();
  } catch (const std::exception& e) {
    LOG(ERROR) << "Failed to load VEK Configuration - Error: " << e.what();
    return -1;
  }
  LoadHeaderCredential(client::file_util::JoinPath(
      platform_info::installPath(), kHeaderCredentialPath));
  AttachClient(client);

  // Kept in a member because the lock has to last beyond this call, until ReleaseLock or the end
  // of the process.
  lock_file_ = std::make_unique<client::LockFile>();
  if (!lock_file_->Lock()) {
    LOG(ERROR) << "**************** Unable to obtain lockfile ("
               << lock_file_->Filename() << "), exiting browser";
    return -1;
  }
  LOG(INFO) << "**************** Successfully obtained lock file";
  // With the lock held no other browser is rewriting the file.
  for (const std::string& stale : vek_configuration_file::RemoveStaleTemporaryFiles(
           platform_info::configFilePath(false))) {
    LOG(ERROR) << "Removed the unfinished config rewrite " << stale;
  }
  return 0;
}

void VekConfiguration::ReleaseLock() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (lock_file_)
    lock_file_->Unlock();
}

void VekConfiguration::Init() {
  static bool ConfigFileProcessed = false;
  if (ConfigFileProcessed)
    return;
  // The flag is shared by every instance and is set before loading, so a load that throws is not
  // repeated by a later call.
  ConfigFileProcessed = true;
  GetConfigurationSettings();
}

void VekConfiguration::AttachClient(VekCefClient* client) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  client_ = client;
  RegisterChangeCallbacks();
}

void VekConfiguration::RegisterChangeCallbacks() {
  for (const char* key : kCallbackKeys) {
    // The callback captures this store, which also owns the map that holds it. Registering again
    // replaces the entries, so a change still runs one callback.
    AddChangeCallback(key, [this](const std::string& k, const std::string& v) {
      ChangeCallback(k, v);
    });
  }
}

void VekConfiguration::GetConfigurationSettings() {
  const std::string path = platform_info::configFilePath(false);
  std::string text;
  std::string reason;
  // Only a refused read stops here. After any other result the text goes on to the parser, and one
  // that is not valid JSON throws there.
  if (vek_configuration_file::Read(path, &text, &reason) ==
      vek_configuration_file::ReadResult::kRefused) {
    LOG(ERROR) << "Error reading config file: " << path << " : " << reason;
    throw std::runtime_error("Could not read JSON configuration");
  }
  ApplyConfiguration(text);
}

void VekConfiguration::ApplyConfiguration(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Kept before parsing, so GetConfigText returns this text even when it turns out to be invalid.
  config_text_ = text;
  // On the first load no device secret is stored yet, so masking depends on the "secret" members
  // found in the text itself.
  LOG(ERROR) << "Applying configuration: " << Masked(text);

  Json::Value root;
  // Parsed here as well because parseJSONConfiguration only logs a bad text, while this method has
  // to report it to its caller.
  if (!Parse(text, &root)) {
    LOG(ERROR) << "Error reading config file: "
               << platform_info::configFilePath(false) << " : " << text.size();
    throw std::runtime_error("Could not read JSON configuration");
  }
  // Members are merged into the document: those of an earlier text stay unless this one names them
  // again.
  for (const auto& [name, value] : MembersOf(root))
    document_[name] = *value;

  try {
    // Nothing is rolled back when this throws; members applied before the exception keep their new
    // values.
    parseJSONConfiguration(text, true);
  } catch (const std::exception&) {
    throw std::runtime_error("Could not parse JSON configuration.");
  }
}

void VekConfiguration::parseJSONConfiguration(const std::string& text,
                                              bool useWhitelist) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Json::Value root;
  if (!Parse(text, &root)) {
    LOG(ERROR) << "Couldn't read config: [" << Masked(text) << "]";
    return;
  }
  LOG(ERROR) << "Parsing: " << (useWhitelist ? 0 : 1) << " config: ["
             << Masked(text) << "]";
  // The order decides between equal names, since nested members are stored without their prefix.
  // With {"deviceId":"7","config":{"deviceId":"9"}}, "config" is applied first and stores 9, then
  // the top-level "deviceId" replaces it with 7.
  for (const auto& [name, value] : MembersOf(root))
    ApplyMember(name, *value, useWhitelist);
  LOG(ERROR) << "Read VEK configuration, pid=" << VekHelpers::getPid()
             << ", thread=" << std::hex << VekHelpers::getThreadId();
}

void VekConfiguration::ApplyMember(const std::string& name,
                                   const Json::Value& value,
                                   bool useWhitelist) {
  // Checked before the whitelist, so these names are dropped without a log line and also when the
  // whitelist is off.
  if (IsIgnored(name))
    return;
  if (useWhitelist && !IsWhitelisted(name)) {
    LOG(ERROR) << "Skipped non-whitelist key: " << name;
    return;
  }
  LOG(ERROR) << "Setting config variable: " << name;
  // The order of the tests matters: "ouIds" has to be caught before the general array case, which
  // stores only the two prefix lists. An object under a name other than "config" is not stored.
  if (IsScalar(value))
    SaveConfigurationSetting(name, getValueAsString(value));
  else if (name == "ouIds" && value.isArray())
    ou_ids_ = getValueAsVector(value);
  else if (value.isArray())
    SaveConfigurationSetting(name, getValueAsVector(value));
  else if (name == "config")
    ApplyNestedConfig(value);
}

void VekConfiguration::ApplyNestedConfig(const Json::Value& config) {
  for (const std::string& name : config.getMemberNames()) {
    const Json::Value& value = config[name];
    const bool scalar = IsScalar(value);
    // This check does not depend on useWhitelist: a nested member that is not listed is refused
    // even when the top level is unfiltered.
    const bool listed = IsWhitelisted("config." + name);
    if (scalar && listed) {
      LOG(ERROR) << "Setting nested config object variable: config." << name;
      SaveConfigurationSetting(name, getValueAsString(value));
    } else {
      LOG(ERROR) << "Unable to set config variable [" << name
                 << "] String/Whitelist: " << scalar << "/" << listed;
    }
  }
}

std::string VekConfiguration::getValueAsString(const Json::Value& value) {
  // Booleans become "true" or "false", which SaveConfigurationSetting turns back into permissions.
  switch (value.type()) {
    case Json::nullValue:
      return std::string();
    case Json::stringValue:
      return value.asString();
    case Json::booleanValue:
      return value.asBool() ? "true" : "false";
    case Json::intValue:
      return std::to_string(value.asInt64());
    case Json::uintValue:
      return std::to_string(value.asUInt64());
    case Json::realValue: {
      std::ostringstream text;
      // The classic locale gives a decimal point and no digit grouping whatever the global locale
      // is. The stream's default precision keeps six significant digits, so 1234567.5 becomes
      // "1.23457e+06".
      text.imbue(std::locale::classic());
      text << value.asDouble();
      return text.str();
    }
    default:
      // Lists and objects end here; as an element of an array, one becomes an empty text and the
      // later elements keep their positions.
      LOG(ERROR) << "Type is not a valid string: " << value.type();
      return std::string();
  }
}

std::vector<std::string> VekConfiguration::getValueAsVector(
    const Json::Value& value) {
  std::vector<std::string> texts;
  if (!value.isArray())
    return texts;
  try {
    for (const Json::Value& element : value)
      texts.push_back(getValueAsString(element));
  } catch (const std::exception& e) {
    // The elements converted before the exception are still returned.
    LOG(ERROR) << "Got exception" << e.what();
  }
  return texts;
}

// The lock is held from the store through the callback. The mutex is recursive, so a callback may
// use the store again on this thread, while other threads wait until it returns.
void VekConfiguration::SaveConfigurationSetting(const std::string& key,
                                                const std::string& value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // A new secret given as a plain value has no member name around it and is not stored yet, so
  // Masked could not recognise it; the key decides instead.
  const bool secret = ToLower(key) == "secret" && !value.empty();
  LOG(ERROR) << "Setting config " << key << " to "
             << (secret ? kMask : Masked(value));

  // A value stored as a permission does not reach the string settings: after "autoUpdate" is set
  // to "TRUE", getPermission gives true, but GetConfig does not see that value.
  const std::string lower_value = ToLower(value);
  bool changed;
  if (lower_value == "true")
    changed = setSecurity(key, true);
  else if (lower_value == "false")
    changed = setSecurity(key, false);
  else
    changed = SetStringConfig(key, value);
  // Setting a value equal to its default counts as no change: "HideTaskBar" starts as true, so
  // storing "true" runs no callback.
  if (!changed)
    return;

  // Callback keys are lower-cased while settings keep their case, so "moxUrl" is looked up as
  // "moxurl".
  const auto entry = callbacks_.find(ToLower(key));
  if (entry == callbacks_.end())
    return;
  LOG(ERROR) << "Found a callback for changed key: " << key << ", calling it.";
  // A copy, so that a callback that replaces callbacks cannot pull itself away.
  const KeyChangeCallback callback = entry->second;
  callback(key, value);
}

// Any other key is dropped without a log line, because string settings cannot hold a list.
void VekConfiguration::SaveConfigurationSetting(
    const std::string& key,
    const std::vector<std::string>& values) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string lower_key = ToLower(key);
  if (lower_key == "validurlprefix") {
    LOG(ERROR) << "Setting URL Prefix, length: " << values.size();
    SetValidURLPrefix(values);
  } else if (lower_key == "authorizedheaderprefix") {
    SetAuthorizedHeaderPrefix(values);
  }
}

bool VekConfiguration::setSecurity(const std::string& key, bool value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // An absent key is created as false, so storing false for the first time reports no change.
  bool& stored = permissions_[ToLower(key)];
  const bool old = stored;
  stored = value;
  return old != value;
}

bool VekConfiguration::SetStringConfig(const std::string& key,
                                       const std::string& value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // An absent key is created as an empty text, so storing an empty value for the first time
  // reports no change.
  std::string& stored = settings_[key];
  const bool changed = stored != value;
  stored = value;
  return changed;
}

std::string VekConfiguration::GetConfig(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Uses find so that reading adds no entry, and returns a copy that stays valid after the lock is
  // released.
  const auto entry = settings_.find(key);
  return entry == settings_.end() ? std::string() : entry->second;
}

bool VekConfiguration::checkPermission(const std::string& key) {
  // Asks the process-wide instance, whichever other instances exist.
  return get()->getPermission(key);
}

bool VekConfiguration::getPermission(const std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return permissions_[ToLower(key)];
}

void VekConfiguration::setupDefaultPermissions() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const DefaultPermission& permission : kDefaultPermissions)
    permissions_[ToLower(permission.key)] = permission.value;
}

void VekConfiguration::AddChangeCallback(const std::string& key,
                                         KeyChangeCallback callback) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  callbacks_[ToLower(key)] = std::move(callback);
}

void VekConfiguration::AddLogAppender() {
  // Each constructor call comes through here; without this test a second store would add a second
  // appender and every line would be delivered twice.
  if (!log4cxx::LogProxyAppender::Find())
    log4cxx::Logger::getRootLogger()->addAppender(log4cxx::LogProxyAppender::Create());
}

std::string VekConfiguration::GetConfigText() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return config_text_;
}

bool VekConfiguration::IsWhitelisted(const std::string& key) const {
  return Contains(key_whitelist_, key);
}

bool VekConfiguration::IsIgnored(const std::string& key) const {
  return Contains(ignored_keys_, key);
}

// The header credential is replaced separately because it is kept outside the settings and
// maskSecret does not know it.
std::string VekConfiguration::Masked(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::string masked = maskSecret(text, GetConfig("secret"));
  if (header_credential_.empty())
    return masked;
  return client::AsciiStrReplace(masked, header_credential_, kMask);
}

std::string ToLower(const std::string& text) {
  return client::AsciiStrToLower(text);
}

std::string maskSecret(const std::string& text) {
  // Creates the store if this is the first use of it.
  return VekConfiguration::get()->Masked(text);
}

std::string maskSecret(const std::string& text, const std::string& secret) {
  // Starts with the stored secret, so a text that is not JSON is still searched for it.
  std::vector<std::string> secrets = {secret};
  Json::Value root;
  if (Parse(text, &root))
    CollectSecretValues(root, &secrets);

  // The two passes complement each other. In {"secret":"abc","note":"abc"} the raw pass masks the
  // first value by its member name, and the replacement below masks the copy under "note".
  std::string masked = MaskSecretMembers(text);
  for (const std::string& value : secrets) {
    // An empty secret, as before one is stored, gives nothing to search for.
    if (!value.empty())
      masked = client::AsciiStrReplace(masked, value, kMask);
  }
  return masked;
}
