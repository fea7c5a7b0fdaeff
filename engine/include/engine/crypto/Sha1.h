#pragma once
// SHA-1 digests (OpenSSL libcrypto). Used for cache file names, not for security.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::array<uint8_t, 20> Sha1(std::span<const uint8_t> bytes);
// 40 lower-case hexadecimal digits, two per digest byte in digest order.
std::string Sha1Hex(std::span<const uint8_t> bytes);
// The digest of the text's bytes as they are (UTF-8 for the game's texts).
std::string Sha1Hex(std::string_view text);

}  // namespace engine
