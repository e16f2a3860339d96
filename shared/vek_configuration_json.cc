/*
 * Wraps JsonCpp's reader so that malformed and too deeply nested texts both give false, and tells
 * single values from arrays and objects.
 */
#include "shared/vek_configuration_json.h"

#include <json/reader.h>

namespace vek_configuration_json {

bool Parse(const std::string& text, Json::Value* root) {
  try {
    Json::Reader reader;
    return reader.parse(text, *root, true);
  } catch (const Json::Exception&) {
    return false;
  }
}

bool IsScalar(const Json::Value& value) {
  return value.isNull() || value.isNumeric() || value.isString() ||
         value.isBool();
}

}  // namespace vek_configuration_json
