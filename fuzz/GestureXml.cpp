// The gesture XML reader, and the recogniser run on what it read.
#include "FuzzSupport.h"
#include "engine/gesture/PointCloud.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  auto g = engine::GestureIO::ReadGestureFromXML(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (g) (void)engine::PointCloudRecognizer::Classify(*g, {*g});
  return 0;
}
