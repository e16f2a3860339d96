/*
 * Brings both ways a CharReader can fail, a false result and a thrown Json::Exception, to the
 * caller as false.
 */
#include "libcef/devtools/json_text.h"

namespace cef_engine::devtools {

bool ParseJsonText(Json::CharReader& reader, std::string_view text, Json::Value* value,
                   std::string* error) {
  try {
    return reader.parse(text.data(), text.data() + text.size(), value, error);
  } catch (const Json::Exception& exception) {
    *error = exception.what();
    return false;
  }
}

}  // namespace cef_engine::devtools
