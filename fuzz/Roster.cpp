// The roster: the stored "humaninfo" read as the room-model manager reads it (kept aside when
// unusable, the shipped roster then), its elements and each character's placement numbers.
#include "FuzzSupport.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Model/BaseData.h"

using namespace Rindle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  engine::PlayerPrefs::SetString("humaninfo", fuzz::Text(data, size));
  for (auto& [element, record] : Manager::SceneModelManager::RosterElements(Manager::SceneModelManager::RosterText())) {
    Model::RecordJson::MendPlacement(element, nullptr);
    try {
      Model::BaseData full;
      full.ReadBaseKeys(element);
    } catch (const std::exception&) {
    }
  }
  engine::PlayerPrefs::DeleteAll();
  return 0;
}
