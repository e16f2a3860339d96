/*
 * Converts between bytes and padded Base64 text with OpenSSL's block functions, sizing each result
 * for the worst case first and trimming it afterwards.
 */
#include "libcef/network/base64.h"

#include <openssl/evp.h>

namespace cef_internal {

std::string EncodeBase64(const std::string& bytes) {
  // Four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock writes: 4
  // bytes give 4 * 2 + 1 = 9, trimmed to 8.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::optional<std::string> DecodeBase64(const std::string& text) {
  if (text.size() % 4 != 0)
    return std::nullopt;
  std::string bytes(3 * (text.size() / 4) + 1, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
  if (length < 0)
    return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes.
  size_t size = static_cast<size_t>(length);
  // "TQ==" decodes to 3 bytes and its two "=" leave 1; `size > 0` keeps the unsigned count from
  // wrapping.
  for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i)
    --size;
  bytes.resize(size);
  return bytes;
}

}  // namespace cef_internal
