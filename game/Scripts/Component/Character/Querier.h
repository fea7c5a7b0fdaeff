#pragma once
// The shared hand-pose table, read once from "TextAsset/HandQueryInfos". Created by the start-up
// hub; a missing or unreadable table leaves every lookup with the default pose.
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Component/Character/HandInfo.h"
#include "Scripts/Core/Singleton.h"

namespace Rindle::Other {

class Querier : public Core::Singleton<Querier> {
 public:
  std::optional<std::vector<Model::HandInfo>> toHandInfos;

  void Init() override;
  // The first entry whose name is exactly `name`, else HandInfo::DefaultInfo().
  const Model::HandInfo& QuerierHandInfo(const std::string& name) const;
  // Reads a table text (also used by Init).
  void Read(const std::string& text);

  static constexpr const char* PATH = "TextAsset/HandQueryInfos";
};

}  // namespace Rindle::Other
