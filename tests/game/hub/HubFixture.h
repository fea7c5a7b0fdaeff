#pragma once
// The test world for the asset queue, sound, effects and the hub: fixed 1/60 s frames,
// the engine playing (so the asset pump runs), the audio and particle modules, an in-memory
// preferences store, and either a temporary assets folder or the shipped one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Scripts/Core/Loader/AssetBundleAsyncManager.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/io/TempFolder.h"
#include "game/fixture/GameWorld.h"

namespace hub_test {

class HubFixture : public game_test::GameWorld {
 protected:
  HubFixture() : GameWorld({.audio = true, .particles = true, .playing = true}) {}
  void SetUp() override {
    GameWorld::SetUp();
    m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
      if (level != engine::LogLevel::Info) logs.emplace_back(message);
    });
  }

  // Starts the world over inside a test (a case table of fresh hubs).
  static void Reset() {
    Rindle::Manager::AssetBundleAsyncManager::Instance()->Clear();
    ToolsByTovik::Timer::Timer::ResetPool();
    engine::Application::ResetWorld();
    engine::Time::Reset();
  }

  // A temporary assets folder for this test.
  void UseTempAssets() {
    m_assets = m_temp.path();
    std::filesystem::create_directories(m_assets / "Resources");
    engine::Resources::SetAssetsRoot(m_assets);
  }

  void WriteAsset(const std::string& relative, const std::string& text) {
    auto path = m_assets / "Resources" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // A silent 16-bit mono WAV of `seconds`.
  void WriteWav(const std::string& relative, double seconds) {
    const int rate = 8000;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string out;
    auto put = [&out](uint64_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t dataSize = frames * 2;
    out += "RIFF";
    put(36 + dataSize, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(dataSize, 4);
    out.append(dataSize, '\0');
    WriteAsset(relative + ".wav", out);
  }

  // A sound table of (name, clip path) entries.
  void WriteTable(const std::string& resourcePath, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string json = "{\"infos\": [";
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i) json += ",";
      json += "{\"name\": \"" + entries[i].first + "\", \"index\": " + std::to_string(i) + ", \"abPath\": \"" +
              entries[i].second + "\", \"loadFinish\": false, \"isCommon\": false}";
    }
    json += "]}";
    WriteAsset(resourcePath + ".asset", json);
  }

  static int Frame() { return static_cast<int>(engine::FrameLoop::frameCount()); }
  static void Run(int frames) { engine::FrameLoop::RunFrames(frames); }

  bool Logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logs;

 private:
  int m_sink = 0;
  enginetest::TempFolder m_temp;
  std::filesystem::path m_assets;
};

}  // namespace hub_test
