#ifndef PLATFORM_PREFERENCES_H_
#define PLATFORM_PREFERENCES_H_

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A small per-user store of string, boolean and integer values, keyed by a key and an
// application id (the CFPreferences stand-in). An application's values live in
// $XDG_CONFIG_HOME/<application id>/preferences.json ($XDG_CONFIG_HOME defaults to
// ~/.config). An application id that cannot name one folder ("", ".", "..", or one with "/")
// has no values and cannot store any. Callable on any thread.
class Preferences {
 public:
  // The string value of `key`; nullopt when missing or not a string.
  static std::optional<std::string> CopyAppString(const std::string& key,
                                                  const std::string& application_id);

  // The value of a boolean preference, or of an integer one as "not 0"; false otherwise.
  // `key_exists_and_has_valid_format`, when given, tells whether the value was one of those.
  static bool GetAppBooleanValue(const std::string& key, const std::string& application_id,
                                 bool* key_exists_and_has_valid_format);

  // The value of an integer preference; 0 otherwise, with `key_exists_and_has_valid_format`
  // as for GetAppBooleanValue.
  static int64_t GetAppIntegerValue(const std::string& key, const std::string& application_id,
                                    bool* key_exists_and_has_valid_format);

  // Store a value, replacing any value of `key`; true once the file has been replaced as a
  // whole. False, with the file unchanged, when it cannot be written or holds something that
  // is not a preferences object.
  static bool SetAppString(const std::string& key, const std::string& value,
                           const std::string& application_id);
  static bool SetAppBoolean(const std::string& key, bool value,
                            const std::string& application_id);
  static bool SetAppInteger(const std::string& key, int64_t value,
                            const std::string& application_id);
};

}  // namespace platform

#endif  // PLATFORM_PREFERENCES_H_
