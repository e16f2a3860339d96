/*
 * Checks a detached Ed25519 signature with OpenSSL: the public key is read from its PEM file on
 * each call, its type is checked, and the whole content is verified in one step. Each failure
 * leaves through Fail, which sets the reason and returns false.
 */
#include "platform/code_signature.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace platform {

namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;

struct ContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

bool Fail(std::string* error, const std::string& reason) {
  // OpenSSL's queue of errors belongs to the thread; leave it as it was found.
  ERR_clear_error();
  if (error)
    *error = reason;
  return false;
}

// Null both when the file cannot be opened and when it holds no readable public key.
Key ReadPublicKey(const std::string& path) {
  BIO* file = BIO_new_file(path.c_str(), "r");
  if (!file)
    return nullptr;
  Key key(PEM_read_bio_PUBKEY(file, nullptr, nullptr, nullptr));
  BIO_free(file);
  return key;
}

}  // namespace

// static
bool CodeSignature::IsValid(const std::string& contents, const std::string& signature,
                            const std::string& public_key_path, std::string* error) {
  const Key key = ReadPublicKey(public_key_path);
  if (!key)
    return Fail(error, "No public key in " + public_key_path);
  // The verify calls below also work with other key types, such as RSA, so the type has to be
  // settled here.
  if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
    return Fail(error, "The key in " + public_key_path + " is not an Ed25519 key");
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
  // The digest argument stays null because Ed25519 does its own hashing.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
    return Fail(error, "The signature cannot be checked");
  // Only 1 means a match; 0 and negative results are both failures, so the result must not be
  // tested as a boolean.
  if (EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                       signature.size(), reinterpret_cast<const unsigned char*>(contents.data()),
                       contents.size()) != 1) {
    return Fail(error, "The signature does not match");
  }
  return true;
}

}  // namespace platform
