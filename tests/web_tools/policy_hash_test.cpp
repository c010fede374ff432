// SPDX-License-Identifier: GPL-3.0-or-later
// The policy hash of an inline script or style: SHA-256's padding at and around a block's end,
// where a message's length in bits no longer fits its last block, and a multi-byte text.
#include "policy_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace physlabs::web {
namespace {

TEST(PolicyHash, IsTheBase64OfTheSha256OfTheTextAtEveryPaddingCase) {
  // Each against `printf %s TEXT | openssl dgst -sha256 -binary | base64`.
  const struct {
    std::string Text;
    const char* Hash;
  } cases[] = {
      {"", "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"},
      {"abc", "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='"},
      {std::string(55, 'a'), "'sha256-n0OQ+NMMLdkuyfCVtl4rmumwqSWlJY4kHJ8ekQ9zQxg='"},
      {std::string(56, 'a'), "'sha256-s1Q5pKxvCUi21vnjxq8PX1kM4g8b3nCQ73lwaG7Gc4o='"},
      {std::string(64, 'a'), "'sha256-/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs='"},
      {std::string(1000, 'a'), "'sha256-Qe3s5C1j6Nm/UVqbppMuHCDLyfWl0TRkWttdsblzfqM='"},
      {"абв\n", "'sha256-Fr8cYItGQ4Jb3IkhNJ9+hwqCMJNyCBGeiAsUucxDfDU='"},
  };
  for (const auto& [text, hash] : cases) EXPECT_EQ(PolicyHash(text), hash) << text.size() << " bytes";
}

}  // namespace
}  // namespace physlabs::web
