#ifndef TESTS_SUPPORT_SIGNING_KEY_H_
#define TESTS_SUPPORT_SIGNING_KEY_H_

#include <memory>
#include <string>

// A key pair made afresh for a test, never stored: Ed25519 by default, or a P-256 key, whose
// signatures the product does not take.
class SigningKey {
 public:
  enum class Type { kEd25519, kP256 };

  explicit SigningKey(Type type = Type::kEd25519);
  ~SigningKey();
  SigningKey(const SigningKey&) = delete;
  SigningKey& operator=(const SigningKey&) = delete;

  // The public key as a PEM text ("-----BEGIN PUBLIC KEY-----").
  std::string PublicKeyPem() const;
  // The detached signature of `contents` (for Ed25519, its 64 bytes).
  std::string Sign(const std::string& contents) const;

 private:
  struct Pair;
  std::unique_ptr<Pair> pair_;
};

#endif  // TESTS_SUPPORT_SIGNING_KEY_H_
