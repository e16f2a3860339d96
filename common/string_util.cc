/*
 * ASCII helpers that work on copies, byte by byte and without the locale, so multi-byte UTF-8
 * characters pass through AsciiStrToLower intact.
 */
#include "common/string_util.h"

namespace client {

std::string AsciiStrToLower(const std::string& str) {
  std::string result = str;
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string AsciiStrReplace(const std::string& str,
                            const std::string& from,
                            const std::string& to) {
  if (from.empty())
    return str;
  std::string result = str;
  size_t pos = 0;
  while ((pos = result.find(from, pos)) != std::string::npos) {
    result.replace(pos, from.size(), to);
    // Steps over the inserted text; otherwise replacing "a" by "aa" would match its own output for
    // ever.
    pos += to.size();
  }
  return result;
}

}  // namespace client
