// The room record parser: a stored record text read the way a room reads it at start-up (kept
// aside when unusable), filled into the room's tables, each record mended, read into a record
// and written back.
#include "FuzzSupport.h"
#include "Scripts/Model/BaseData.h"
#include "Scripts/Model/SceneModel.h"
#include "Scripts/Model/StoredText.h"

using namespace Rindle::Model;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  static SceneModel* model = new SceneModel("Restaurant");
  const std::string text = fuzz::Text(data, size);
  engine::PlayerPrefs::SetString(model->InfoKey(), text);
  engine::PlayerPrefs::SetString(model->HumanInfoKey(), text);
  auto records = StoredText::ReadJson(model->InfoKey(), StoredText::RecordArray, "defaults");
  auto placements = StoredText::ReadJson(model->HumanInfoKey(), StoredText::Array, "the drawer");
  if (records) {
    model->CreatorJsonData(RecordJson::Text(*records),
                           placements ? std::optional<std::string>(RecordJson::Text(*placements)) : std::nullopt);
  } else {
    model->CreatorJsonData(text, text);
  }
  for (auto& [key, object] : model->allJObjectDatas) {
    RecordJson::MendPlacement(object, nullptr);
    BaseData record;
    try {
      record.ReadBaseKeys(object);
      (void)DeriveAbPath(record.abFolder, record.name, model->name);
    } catch (const std::exception&) {
      continue;
    }
    JObject out = JObject::object();
    record.WriteBaseKeys(out, {record.localPositionX, record.localPositionY, record.localPositionZ}, false);
    (void)RecordJson::Text(out);
  }
  model->allJObjectDatas.Clear();
  model->humanSceneDatas.Clear();
  engine::PlayerPrefs::DeleteAll();
  return 0;
}
