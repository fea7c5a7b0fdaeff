#include "Scripts/Component/Character/Querier.h"

#include <exception>

#include "Scripts/Tools/Expand/MyTools.h"
#include "Scripts/Tools/Expand/OtherExpand.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"

namespace Rindle::Other {

void Querier::Init() {
  Singleton<Querier>::Init();
  toHandInfos.reset();
  if (auto asset = engine::Resources::Load<engine::TextAsset>(PATH)) Read(asset->text());
}

void Querier::Read(const std::string& text) {
  try {
    toHandInfos = ToolsByTovik::MyTools::ReadJsonToList<Model::HandInfo>(text);
    // The list reader yields nothing for a single entry; a table of one pose is still a table.
    if (!toHandInfos && text.size() >= 3) {
      auto array = nlohmann::ordered_json::parse(text, nullptr, false);
      if (array.is_array() && array.size() == 1) toHandInfos = std::vector<Model::HandInfo>{array[0].get<Model::HandInfo>()};
    }
  } catch (const std::exception& e) {
    // A broken table must not take the poses down with it: every lookup falls back.
    engine::Log::Error(std::string(PATH) + ": " + e.what());
    toHandInfos.reset();
  }
}

const Model::HandInfo& Querier::QuerierHandInfo(const std::string& name) const {
  if (toHandInfos)
    for (const auto& info : *toHandInfos)
      if (info.name == name) return info;
  return Model::HandInfo::DefaultInfo();
}

}  // namespace Rindle::Other
