#ifndef SHARED_VEK_CONFIGURATION_H_
#define SHARED_VEK_CONFIGURATION_H_

#include <json/value.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shared/vek_configuration_prefix_matcher.h"

class VekCefClient;
class VekSoundManager;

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
  // process) and the header credential, keeps |client| (not owned), registers
  // the change callbacks and takes the single-instance lock. 0 on success, -1
  // (reason logged) otherwise.
  int MainProcess(VekCefClient* client);

  // Gives the single-instance lock up before the process ends, so that a browser it starts
  // can take it.
  void ReleaseLock();

  // Keeps |client| (not owned) and registers the change callbacks; from then on
  // the prefix setters store their lists.
  void AttachClient(VekCefClient* client);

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

  // Replace the prefix lists; nothing happens before a client is attached.
  // SetValidURLPrefix also rebuilds the engine's cross-origin whitelist.
  void SetValidURLPrefix(std::vector<std::string> prefixes);
  void SetAuthorizedHeaderPrefix(const std::vector<std::string>& prefixes);

  // The organisation-unit ids joined by commas.
  std::string GetOuIds();

  // The first page of every kiosk browser: "toolkitUrl" with the ids and, when
  // both are set, "/deviceId/secret". Logs the URL with the secret masked.
  std::string GetLoaderURL();

  // "baseUrl" + "#network-error/" + |code|.
  std::string GetErrorURL(const std::string& code);

  // True when |url| contains, ignoring case, one of the allowed prefixes, or
  // when the list is empty. Any thread.
  bool isUrlValid(const std::string& url);

  // True when a header credential is loaded and |url| contains, ignoring
  // case, one of the header prefixes (none before the page sends a list).
  // Any thread.
  bool shouldAddAuthorizationHeader(const std::string& url);

  // The change callback of every registered key: keyboard grab, single
  // window, maximized window, and the whitelist rebuild for "startupUrl".
  void ChangeCallback(const std::string& key, const std::string& value);

  // Replays ChangeCallback, in key order, for each registered key that is a
  // stored permission. Main thread, after each browser creation.
  void RunCallbacks();

  // The configuration text as last read or rewritten (the page's
  // "GetVekConfiguration"); never holds the header credential.
  std::string GetConfigText();

  // Rewrites the configuration file from "toolkitUrl" and the whitelisted
  // members of the page's settings |text|; the settings in memory stay as
  // they are. The old file stays whole whatever fails.
  void updateConfig(const std::string& text);

  // Reads the Base64 credential of the "Authorization" header from |path|
  // (surrounding white space dropped). A missing file, or one that holds
  // anything but Base64 text, leaves no credential and logs one warning.
  void LoadHeaderCredential(const std::string& path);
  // Empty when none is loaded. Never part of the configuration text or a log.
  std::string GetHeaderCredential();

  // |text| with this store's device secret, every "secret" member and the
  // header credential masked (what maskSecret gives for the one instance).
  std::string Masked(const std::string& text);

  // Puts the log appender on log4cxx's root logger, once per process.
  static void AddLogAppender();

 private:
  void Init();
  void RegisterChangeCallbacks();
  void UpdateKeyboardGrab(const std::string& key);
  void SetCrossOriginWhitelist(const std::vector<std::string>& prefixes);
  Json::Value RewrittenDocument(const Json::Value& message) const;
  void ApplyMember(const std::string& name, const Json::Value& value,
                   bool useWhitelist);
  void ApplyNestedConfig(const Json::Value& config);
  bool IsWhitelisted(const std::string& key) const;
  bool IsIgnored(const std::string& key) const;

  std::string config_text_;
  Json::Value document_;
  std::map<std::string, bool> permissions_;
  std::map<std::string, std::string> settings_;
  std::vector<std::string> valid_url_prefixes_;
  std::vector<std::string> ou_ids_;
  std::vector<std::string> authorized_header_prefixes_;
  // The two prefix lists as the per-request checks search them.
  UrlPrefixMatcher valid_url_matcher_;
  UrlPrefixMatcher header_matcher_;
  std::string header_credential_;
  const std::vector<std::string> key_whitelist_;
  const std::vector<std::string> ignored_keys_;
  VekCefClient* client_ = nullptr;
  std::unique_ptr<client::LockFile> lock_file_;
  std::map<std::string, KeyChangeCallback> callbacks_;
  std::unique_ptr<VekSoundManager> sound_manager_;
  bool keyboard_grabbed_ = false;
  std::recursive_mutex mutex_;
};

// A lower-case copy of |text| ("A" to "Z" only).
std::string ToLower(const std::string& text);

// The text to log in place of |text|: the current device secret, the value of
// every member named "secret" in it and the header credential become eight
// asterisks.
std::string maskSecret(const std::string& text);
// The same with |secret| as the current device secret.
std::string maskSecret(const std::string& text, const std::string& secret);

#endif  // SHARED_VEK_CONFIGURATION_H_
