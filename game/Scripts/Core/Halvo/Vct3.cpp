#include "Scripts/Core/Halvo/Vct3.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Rindle::Halvo {
namespace {
// A float's hash is its bit pattern, with both zeros hashing alike.
int32_t FloatHash(float f) {
  if (f == 0.0f) return 0;
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
}  // namespace

int Vct3::GetHashCode() const {
  auto hy = static_cast<uint32_t>(FloatHash(y));
  auto hz = FloatHash(z);
  return static_cast<int>(static_cast<uint32_t>(FloatHash(x)) ^ (hy << 2) ^ static_cast<uint32_t>(hz >> 2));
}

std::string Vct3::ToString() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", x, y, z);
  return buf;
}

}  // namespace Rindle::Halvo
