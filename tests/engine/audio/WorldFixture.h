/*
 * Isolates tests that share the engine's global state. SetUp empties the world, points Resources
 * at a private folder and starts collecting log messages; TearDown undoes this so the next test
 * starts fresh. In between, a test writes assets, steps frames by hand and searches the log. A
 * derived fixture that overrides SetUp or TearDown has to call the base version too.
 */
#pragma once
// A clean world per test for the audio, particle and animation modules: no objects, fixed
// 1/60 s frames, only this module's frame hooks, and a temporary assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Core.h"
#include "engine/log/Log.h"

namespace engine::test {

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
    static int counter = 0;
    // The process id separates test programs running at the same time, and the counter separates
    // tests within one process.
    m_assets = std::filesystem::temp_directory_path() /
               ("schooltown_media_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(m_assets);
    std::filesystem::create_directories(m_assets / "Resources");
    Resources::SetAssetsRoot(m_assets);
    // The sink captures this, so TearDown must remove it before the fixture is destroyed. Info
    // messages are dropped.
    m_sink = Log::AddSink([this](LogLevel level, std::string_view message) {
      if (level != LogLevel::Info) m_logs.emplace_back(message);
    });
  }

  void TearDown() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
    Log::RemoveSink(m_sink);
    Resources::SetAssetsRoot(SCHOOLTOWN_ASSETS_DIR);
    std::error_code ec;
    // The error_code overload keeps a failed delete from throwing out of TearDown.
    std::filesystem::remove_all(m_assets, ec);
  }

  std::filesystem::path Asset(const std::string& relative) const { return m_assets / "Resources" / relative; }

  void WriteAsset(const std::string& relative, const std::string& text) {
    auto path = Asset(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  bool Logged(const std::string& part) const {
    for (const auto& l : m_logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  static void Frame() { FrameLoop::RunFrame(); }
  static void Frames(int n) { FrameLoop::RunFrames(n); }

  std::filesystem::path m_assets;
  std::vector<std::string> m_logs;
  int m_sink = 0;
};

}  // namespace engine::test
