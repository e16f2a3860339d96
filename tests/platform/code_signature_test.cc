#include "platform/code_signature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/signing_key.h"

namespace platform {
namespace {

using testing::HasSubstr;

TEST(CodeSignatureTest, OnlyTheSignatureOfTheseBytesUnderTheInstalledEd25519KeyIsValid) {
  char folder_template[] = "/tmp/code_signature_test.XXXXXX";
  const std::filesystem::path folder = mkdtemp(folder_template);
  const SigningKey installed;
  const SigningKey foreign;
  const SigningKey p256(SigningKey::Type::kP256);
  const std::string contents = "#!/bin/sh\necho installing\n";
  std::ofstream(folder / "installed.pem") << installed.PublicKeyPem();
  std::ofstream(folder / "p256.pem") << p256.PublicKeyPem();
  std::ofstream(folder / "garbage.pem") << "-----BEGIN PUBLIC KEY-----\nAAAA\n";
  const std::string key = (folder / "installed.pem").string();

  const struct {
    const char* name;
    std::string contents;
    std::string signature;
    std::string key_path;
    const char* reason;
  } cases[] = {
      {"signed", contents, installed.Sign(contents), key, nullptr},
      {"unsigned", contents, "", key, "does not match"},
      {"foreign key", contents, foreign.Sign(contents), key, "does not match"},
      {"tampered", contents + "rm -rf ~\n", installed.Sign(contents), key, "does not match"},
      {"no key file", contents, installed.Sign(contents), (folder / "none.pem").string(),
       "No public key"},
      {"not a key", contents, installed.Sign(contents), (folder / "garbage.pem").string(),
       "No public key"},
      {"not Ed25519", contents, p256.Sign(contents), (folder / "p256.pem").string(),
       "not an Ed25519 key"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(CodeSignature::IsValid(c.contents, c.signature, c.key_path, &error), !c.reason)
        << c.name;
    if (c.reason) {
      EXPECT_THAT(error, HasSubstr(c.reason)) << c.name;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
