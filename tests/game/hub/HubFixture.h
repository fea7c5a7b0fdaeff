#pragma once
// The test world for the asset queue, sound, effects and the hub: fixed 1/60 s frames,
// the engine playing (so the asset pump runs), the audio and particle modules, an in-memory
// preferences store, and either a temporary assets folder (UseTempAssets) or the shipped one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/fixture/WorldFixture.h"

namespace hub_test {

class HubFixture : public corefw_test::WorldFixture {
 protected:
  HubFixture() : WorldFixture({.audio = true, .particles = true, .playing = true}) {}

  // Starts the world over inside a test (a case table of fresh hubs).
  static void Reset() {
    Rindle::Manager::AssetBundleAsyncManager::Instance()->Clear();
    WorldFixture::Reset();
  }

  void WriteAsset(const std::string& relative, const std::string& text) const {
    WriteAssetFile("Resources/" + relative, text);
  }
  void WriteWav(const std::string& relative, double seconds) const {
    WriteAsset(relative + ".wav", game_test::SilentWav(seconds));
  }

  // A sound table of (name, clip path) entries.
  void WriteTable(const std::string& resourcePath, const std::vector<std::pair<std::string, std::string>>& entries) const {
    std::string json = "{\"infos\": [";
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i) json += ",";
      json += "{\"name\": \"" + entries[i].first + "\", \"index\": " + std::to_string(i) + ", \"abPath\": \"" +
              entries[i].second + "\", \"loadFinish\": false, \"isCommon\": false}";
    }
    json += "]}";
    WriteAsset(resourcePath + ".asset", json);
  }

  // Warnings and errors only: the hub's informational lines name the same paths.
  bool Logged(const std::string& part) const { return log.Has(part, engine::LogLevel::Warning); }
};

}  // namespace hub_test
