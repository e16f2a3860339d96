#ifndef SHARED_VEK_CONFIGURATION_H_
#define SHARED_VEK_CONFIGURATION_H_

#include <json/value.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class VekCefClient;

namespace client {
class LockFile;
}

// The process-wide store of what the configuration file and the page say:
// string settings (case-sensitive keys), boolean permissions (keys lower-cased),
// the organisation-unit ids and the two prefix lists. Every operation holds one
// recursive mutex, so IO-thread readers never see a value half replaced.
class VekConfiguration {
 public:
  // Runs when a key's value really changed, with the key and value as given.
  using KeyChangeCallback =
      std::function<void(const std::string& key, const std::string& value)>;

  // The browser uses the one instance that get() makes; tests make their own.
  VekConfiguration();
  ~VekConfiguration();
  VekConfiguration(const VekConfiguration&) = delete;
  VekConfiguration& operator=(const VekConfiguration&) = delete;

  static VekConfiguration* get();

  // Start-up, on the main thread: loads the configuration file (once per
  // process), keeps |client| (not owned), registers the change callbacks and
  // takes the single-instance lock. 0 on success, -1 (reason logged) otherwise.
  int MainProcess(VekCefClient* client);

  // Reads the file beside the bundle and applies it; throws
  // std::runtime_error when it cannot be read or parsed.
  void GetConfigurationSettings();

  // Keeps |text| as the configuration text, parses and applies it with the key
  // whitelist; throws std::runtime_error when it is not valid JSON.
  void ApplyConfiguration(const std::string& text);

  // Applies a JSON text of settings, members in ascending byte order; text
  // that does not parse is logged and changes nothing.
  void parseJSONConfiguration(const std::string& text, bool useWhitelist);

  static std::string getValueAsString(const Json::Value& value);
  static std::vector<std::string> getValueAsVector(const Json::Value& value);

  // "true"/"false" in any case store a permission, any other text a setting;
  // the key's change callback runs only when the stored value changed.
  void SaveConfigurationSetting(const std::string& key, const std::string& value);
  // Stores "ValidURLPrefix" or "AuthorizedHeaderPrefix" (any case).
  void SaveConfigurationSetting(const std::string& key,
                                const std::vector<std::string>& values);

  // Both return true when the stored value changed.
  bool setSecurity(const std::string& key, bool value);
  bool SetStringConfig(const std::string& key, const std::string& value);

  // The setting under exactly |key|; empty when absent.
  std::string GetConfig(const std::string& key);

  // The permission under |key| in any case; an absent key is added as false.
  static bool checkPermission(const std::string& key);
  bool getPermission(const std::string& key);

  void setupDefaultPermissions();

  // Gives |key| (any case) its change callback, replacing an earlier one.
  void AddChangeCallback(const std::string& key, KeyChangeCallback callback);

  // Replace the prefix lists; nothing happens before MainProcess kept a client.
  void SetValidURLPrefix(std::vector<std::string> prefixes);
  void SetAuthorizedHeaderPrefix(const std::vector<std::string>& prefixes);

  // The organisation-unit ids joined by commas.
  std::string GetOuIds();

  // The configuration text as last read (the page's "GetVekConfiguration").
  std::string GetConfigText();

 private:
  void Init();
  void RegisterChangeCallbacks();
  void ApplyMember(const std::string& name, const Json::Value& value,
                   bool useWhitelist);
  void ApplyNestedConfig(const Json::Value& config);
  bool IsWhitelisted(const std::string& key) const;
  bool IsIgnored(const std::string& key) const;
  std::string Masked(const std::string& text);

  std::string config_text_;
  Json::Value document_;
  std::map<std::string, bool> permissions_;
  std::map<std::string, std::string> settings_;
  std::vector<std::string> valid_url_prefixes_;
  std::vector<std::string> ou_ids_;
  std::vector<std::string> authorized_header_prefixes_;
  const std::vector<std::string> key_whitelist_;
  const std::vector<std::string> ignored_keys_;
  VekCefClient* client_ = nullptr;
  std::unique_ptr<client::LockFile> lock_file_;
  std::map<std::string, KeyChangeCallback> callbacks_;
  std::recursive_mutex mutex_;
};

// A lower-case copy of |text| ("A" to "Z" only).
std::string ToLower(const std::string& text);

// The text to log in place of |text|: the current device secret and the value
// of every member named "secret" in it become eight asterisks.
std::string maskSecret(const std::string& text);
// The same with |secret| as the current device secret.
std::string maskSecret(const std::string& text, const std::string& secret);

#endif  // SHARED_VEK_CONFIGURATION_H_
