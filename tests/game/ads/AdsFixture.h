#pragma once
// The test world with device stand-ins: the ads SDK answers quickly and keeps a
// full-screen ad up until the test dismisses it; the sound hooks record into `order`.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AdmobExtension/AdsHooks.h"
#include "engine/log/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "game/fixture/WorldFixture.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/Sdk.h"

namespace ads_test {

class AdsFixture : public corefw_test::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::MainThreadQueue::BindMainThread();
    ads = std::make_shared<sdk::FakeMobileAds>();
    ads->SetDefaultLoad(sdk::LoadScript{true, 0.001});
    ads->SetInitializeDelay(0.001);
    ads->SetAutoCloseSeconds(-1.0);
    sdk::SetMobileAds(ads);
    AdsHooks::MuteAllSounds = [this] { Note("mute"); };
    AdsHooks::FreeAllSounds = [this] { Note("free"); };
    engine::Log::SetEnabled(false);  // the sink below still sees every line
    m_sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      std::lock_guard lock(m_mutex);
      m_log.push_back((level == engine::LogLevel::Error ? "E:" : level == engine::LogLevel::Warning ? "W:" : "I:") +
                      std::string(line));
    });
  }
  // The stand-in's worker threads call into this fixture: let them finish first.
  void TearDown() override {
    if (ads) ads->WaitIdle();
    engine::Log::RemoveSink(m_sink);
  }

  void Note(std::string what) {
    std::lock_guard lock(m_mutex);
    order.push_back(std::move(what));
  }
  std::vector<std::string> Order() {
    std::lock_guard lock(m_mutex);
    return order;
  }
  // A line logged with its level's prefix ("E:", "W:", "I:").
  bool Logged(const std::string& line) {
    std::lock_guard lock(m_mutex);
    for (const auto& l : m_log)
      if (l.find(line) != std::string::npos) return true;
    return false;
  }
  // Lets the SDK deliver everything it has due.
  void Settle() { ASSERT_TRUE(ads->WaitIdle()); }

  std::shared_ptr<sdk::FakeMobileAds> ads;
  std::vector<std::string> order;

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_log;
  int m_sink = 0;
};

}  // namespace ads_test
