// The SVG reader, with the conversion every loaded picture goes through.
#include "FuzzSupport.h"
#include "engine/vector/VectorPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  if (auto picture = engine::ParseSvg(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz"))
    (void)engine::ToLocalUnits(*picture);
  return 0;
}
