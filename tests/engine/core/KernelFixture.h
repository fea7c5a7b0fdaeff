/*
 * Gives each kernel test its own empty engine and a way to see what happened in it. Recorder
 * writes its lifecycle calls to the list behind Events(), and Take() hands over that list and
 * empties it, so a test can check one step at a time. Warnings and errors are collected separately
 * and searched with Logged(). SetUp and TearDown both reset the shared engine state; a derived
 * fixture that overrides them must call these versions.
 */
#pragma once
// A clean world per test: no objects, no scenes, no foreign frame hooks, fixed 1/60 s frames,
// and a temporary assets folder the test can fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Core.h"
#include "engine/log/Log.h"

namespace engine::test {

// Every hook call of the recording behaviours lands here as "<object>.<Hook>".
inline std::vector<std::string>& Events() {
  // One list for the whole process, created on first use. It outlives each test, which is why
  // SetUp has to clear it.
  static std::vector<std::string> events;
  return events;
}

class Recorder : public Behaviour {
 public:
  // Falls back to "?" so that a hook running without an object can still be recorded.
  std::string label() const { return gameObject() ? gameObject()->name() : "?"; }

 protected:
  void Awake() override { Events().push_back(label() + ".Awake"); }
  void OnEnable() override { Events().push_back(label() + ".OnEnable"); }
  void Start() override { Events().push_back(label() + ".Start"); }
  void Update() override { Events().push_back(label() + ".Update"); }
  void LateUpdate() override { Events().push_back(label() + ".LateUpdate"); }
  void OnDisable() override { Events().push_back(label() + ".OnDisable"); }
  void OnDestroy() override { Events().push_back(label() + ".OnDestroy"); }
};

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::ResetWorld();
    FrameLoop::ClearHooks();
    // Cleared after the reset, because destroying leftover objects can itself record events.
    Events().clear();
    static int counter = 0;
    m_assets = std::filesystem::temp_directory_path() /
               ("schooltown_kernel_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(m_assets);
    std::filesystem::create_directories(m_assets / "Resources");
    std::filesystem::create_directories(m_assets / "Scenes");
    Resources::SetAssetsRoot(m_assets);
    // Captures this, so the sink must be removed before the fixture goes away. TearDown does so
    // after resetting the world, which keeps warnings from that reset in m_logs.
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
    std::filesystem::remove_all(m_assets, ec);
  }

  // The path starts at the assets root, so callers write "Scenes/..." or "Resources/..." in full.
  // Missing folders are created.
  void WriteAsset(const std::string& relative, const std::string& text) {
    auto path = m_assets / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  static void Frame() { FrameLoop::RunFrame(); }
  static void Frames(int n) { FrameLoop::RunFrames(n); }

  // Events recorded since the last call.
  std::vector<std::string> Take() {
    // Copied before clearing, since Events() returns a reference to the shared list.
    auto out = Events();
    Events().clear();
    return out;
  }

  bool Logged(const std::string& part) const {
    for (const auto& l : m_logs) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::filesystem::path m_assets;
  std::vector<std::string> m_logs;
  int m_sink = 0;
};

using Strings = std::vector<std::string>;

}  // namespace engine::test
