#pragma once
// The accessory placement tables, one text asset per accessory type
// ("TextAsset/DefaultInfo/{Hat,Eyeglass,Necklace,Cape,Wing,Mask}Info"), read once at start-up
// by the hub's AccessoryData step and kept for the run. A missing, short or unreadable table
// leaves its type without rows.
#include <map>
#include <string>
#include <vector>

#include "Scripts/Component/AccessoryType.h"
#include "Scripts/Core/Singleton.h"
#include "Scripts/Model/AccessoryInfos.h"

namespace Rindle::Manager {

class AccessoryDataManager : public Core::Singleton<AccessoryDataManager> {
 public:
  std::map<Component::AccessoryType, std::vector<Model::AccessoryInfos>> allAccessoryInfos;

  void Init() override;
  // Adds one type's table (a JSON array of rows); nothing for a null-like or short text.
  void Parse(Component::AccessoryType type, const std::string& json);
  // The placement of accessory `id` of `type` on the character `key`, from the first row with
  // that id. False, with `info` all zero, when there is none.
  bool TryGetInfoOfCharacter(Component::AccessoryType type, int32_t id, const std::string& key,
                             Model::AccInfoOfCharacter& info) const;

  static constexpr const char* PATH_FORMAT = "TextAsset/DefaultInfo/{0}Info";
  static std::string TablePath(Component::AccessoryType type);
};

}  // namespace Rindle::Manager
