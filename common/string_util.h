#ifndef COMMON_STRING_UTIL_H_
#define COMMON_STRING_UTIL_H_

#include <string>

namespace client {

// A copy of |str| with "A" to "Z" lower-cased; every other byte is kept.
std::string AsciiStrToLower(const std::string& str);

// A copy of |str| with every occurrence of |from| replaced by |to|, scanning
// on after each inserted replacement. An empty |from| changes nothing.
std::string AsciiStrReplace(const std::string& str,
                            const std::string& from,
                            const std::string& to);

}  // namespace client

#endif  // COMMON_STRING_UTIL_H_
