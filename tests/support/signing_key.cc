/*
 * Makes a key pair in memory with OpenSSL, exports its public half as PEM and signs byte strings
 * with the private half. The constructor fixes the key type, and Sign reads it back from the key
 * to choose the digest.
 */
#include "support/signing_key.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

struct SigningKey::Pair {
  EVP_PKEY* key = nullptr;
  ~Pair() { EVP_PKEY_free(key); }
};

SigningKey::SigningKey(Type type) : pair_(std::make_unique<Pair>()) {
  pair_->key = type == Type::kEd25519 ? EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")
                                      : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
}

SigningKey::~SigningKey() = default;

std::string SigningKey::PublicKeyPem() const {
  BIO* memory = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(memory, pair_->key);
  char* data = nullptr;
  const long size = BIO_get_mem_data(memory, &data);
  // The data pointer belongs to the BIO, so the text is copied before the BIO is freed.
  std::string pem(data, size);
  BIO_free(memory);
  return pem;
}

std::string SigningKey::Sign(const std::string& contents) const {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Ed25519 hashes internally and takes no separate digest; P-256 signs a SHA-256 hash.
  const EVP_MD* digest = EVP_PKEY_get_id(pair_->key) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
  EVP_DigestSignInit(context, nullptr, digest, nullptr, pair_->key);
  size_t size = 0;
  const auto* data = reinterpret_cast<const unsigned char*>(contents.data());
  // With a null buffer this call only reports the room needed. For P-256 that is an upper bound,
  // as DER signatures vary in length, hence the final resize.
  EVP_DigestSign(context, nullptr, &size, data, contents.size());
  std::string signature(size, '\0');
  EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size, data,
                 contents.size());
  signature.resize(size);
  EVP_MD_CTX_free(context);
  return signature;
}
