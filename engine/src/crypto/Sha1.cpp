/*
 * Computes SHA-1 digests through OpenSSL and writes them as lowercase hex, with the text form
 * hashing the string's raw bytes.
 */
#include "engine/crypto/Sha1.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

std::array<uint8_t, 20> Sha1(std::span<const uint8_t> bytes) {
  std::array<uint8_t, 20> digest{};
  unsigned int size = 0;
  // EVP_Digest is the one-shot form that OpenSSL 3 keeps undeprecated.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha1(), nullptr) != 1 || size != 20) {
    // Throwing keeps an unfilled digest from being returned as a result.
    throw std::runtime_error("SHA-1 digest failed");
  }
  return digest;
}

std::string Sha1Hex(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto digest = Sha1(bytes);
  std::string out;
  out.reserve(40);
  for (uint8_t b : digest) {
    // The high half comes first, so 0x4f becomes "4f".
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

std::string Sha1Hex(std::string_view text) {
  return Sha1Hex(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
