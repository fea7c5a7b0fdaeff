/*
 * Compares the SHA-1 hex digest of text, empty, long and binary input with fixed values.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Sha1.h"

TEST(Sha1, KnownDigestsInLowerCaseHex) {
  // The two-byte string carries an explicit length, because a plain literal would end at its zero
  // byte.
  const std::pair<std::string, const char*> cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {std::string("\0\xff", 2), "aa3e5dcdd77b153f2e59bd0d8794fde33cb4e486"},
      // UTF-8 bytes of a URL, as cache file names are made.
      {"https://cdn.example/icons/一.png", "1f95046107dbb1892978f4de68d81f705d0900c0"},
  };
  // Prints the input's length on failure, since one input is a million characters long.
  for (const auto& [input, digest] : cases) EXPECT_EQ(engine::Sha1Hex(input), digest) << input.size();
}
