#pragma once
// The sound tables: authored records of type SoundData, one entry (SoundInfo) per sound.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

// One table entry. Equal when all five fields are equal; the clip cache is keyed by the whole
// entry.
struct SoundInfo {
  std::string name;
  int index = 0;
  std::string abPath;
  bool loadFinish = false;
  bool isCommon = false;

  friend bool operator==(const SoundInfo& a, const SoundInfo& b) {
    return a.name == b.name && a.index == b.index && a.abPath == b.abPath && a.loadFinish == b.loadFinish &&
           a.isCommon == b.isCommon;
  }
  friend bool operator<(const SoundInfo& a, const SoundInfo& b) {
    if (a.name != b.name) return a.name < b.name;
    if (a.index != b.index) return a.index < b.index;
    if (a.abPath != b.abPath) return a.abPath < b.abPath;
    if (a.loadFinish != b.loadFinish) return a.loadFinish < b.loadFinish;
    return a.isCommon < b.isCommon;
  }
  std::string ToString() const { return "type:SoundInfoname:" + name + "path:" + abPath; }
};

class SoundData {
 public:
  std::vector<SoundInfo> infos;

  static SoundData FromJson(const nlohmann::ordered_json& json);
  // The table at `path` in the resource store (an authored data record); empty when absent.
  static std::shared_ptr<SoundData> Load(const std::string& path);
};
