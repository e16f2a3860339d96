/*
 * Loads the credential for the Authorization header from a file and hands out copies of it. The
 * file is read and trimmed before the lock is taken; the text is then checked and stored under the
 * lock. An empty credential means that no header is added.
 */
#include "shared/vek_configuration.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "include/base/cef_logging.h"

namespace {

constexpr char kBlanks[] = " \t\r\n";

// Equals signs may stand only at the end, after at least one other character: "ab==" passes,
// "ab=c" and "==" do not.
bool IsBase64(const std::string& text) {
  const size_t padding = text.find_first_of('=');
  const std::string body = text.substr(0, padding);
  const bool padded_end = padding == std::string::npos ||
                          text.find_first_not_of('=', padding) == std::string::npos;
  return !body.empty() && padded_end &&
         std::all_of(body.begin(), body.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                  (c >= '0' && c <= '9') || c == '+' || c == '/';
         });
}

}  // namespace

void VekConfiguration::LoadHeaderCredential(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  std::string text = content.str();
  // In " abcd" plus a line feed, the first non-blank is at 1 and the last at 4, so four characters
  // stay.
  const size_t first = text.find_first_not_of(kBlanks);
  text = first == std::string::npos
             ? std::string()
             : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);

  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Cleared first, so that a failed load does not leave the earlier credential in use.
  header_credential_.clear();
  if (!file.is_open()) {
    LOG(WARNING) << "No header credential file " << path
                 << ": no Authorization header is added";
  } else if (!IsBase64(text)) {
    LOG(WARNING) << "The header credential file " << path
                 << " does not hold Base64 text: no Authorization header is added";
  } else {
    header_credential_ = text;
  }
}

std::string VekConfiguration::GetHeaderCredential() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return header_credential_;
}
