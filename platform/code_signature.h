#ifndef PLATFORM_CODE_SIGNATURE_H_
#define PLATFORM_CODE_SIGNATURE_H_

#include <string>

namespace platform {

// Detached signatures of files (the stand-in of the code-signing services): the Ed25519
// signature of a file's bytes, checked with a public key that a PEM file holds. Any thread.
class CodeSignature {
 public:
  // True when `signature` is the Ed25519 signature of `contents` under the public key in the
  // PEM file at `public_key_path` ("-----BEGIN PUBLIC KEY-----"). False, with the reason in
  // `error` when given, when the file holds no Ed25519 public key or the signature does not
  // match.
  static bool IsValid(const std::string& contents, const std::string& signature,
                      const std::string& public_key_path, std::string* error = nullptr);
};

}  // namespace platform

#endif  // PLATFORM_CODE_SIGNATURE_H_
