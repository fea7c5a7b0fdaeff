// The room header: a stored "DefaultInfo/<Room>Scene" read by the header's constructor (kept
// aside when unusable), entered once more and written back.
#include "FuzzSupport.h"
#include "Scripts/Model/SceneInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::PlayerPrefs::SetString(Rindle::Model::SceneInfo::Key("Restaurant"), fuzz::Text(data, size));
  Rindle::Model::SceneInfo info("Restaurant");
  if (info.playCount < 0) __builtin_trap();
  info.SaveInfo(nullptr);
  engine::PlayerPrefs::DeleteAll();
  return 0;
}
