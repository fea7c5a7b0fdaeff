// The --input script reader.
#include "FuzzSupport.h"
#include "engine/core/InputScript.h"

// A refused script is an ordinary outcome: its error text goes unread and the run continues.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  std::string error;
  (void)engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
