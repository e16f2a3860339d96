#ifndef SHARED_VEK_CONFIGURATION_JSON_H_
#define SHARED_VEK_CONFIGURATION_JSON_H_

#include <json/value.h>

#include <string>

// JSON helpers shared by the configuration store's units.
namespace vek_configuration_json {

// Parses with the reader's default features (comments kept); texts nested too
// deeply for the reader count as invalid rather than escaping as an exception.
bool Parse(const std::string& text, Json::Value* root);

// Null, a number, a string or a boolean.
bool IsScalar(const Json::Value& value);

}  // namespace vek_configuration_json

#endif  // SHARED_VEK_CONFIGURATION_JSON_H_
