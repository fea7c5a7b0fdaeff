/*
 * Connects the SDK layer to the engine's life cycle. Install only registers hooks: the init hook
 * links the SDK's outputs and adds the frame hooks, and the shutdown hook releases the SDK.
 * EnsureEngineHooks does the linking alone, and a shared flag keeps it from repeating what the
 * init hook has done.
 */
#include "NuboFramework/PlatformServices.h"

#include <atomic>
#include <utility>

#include "AdmobExtension/AdMobBannerAds.h"
#include "AdmobExtension/AdMobInterstitialAds.h"
#include "AdmobExtension/AdMobRewardedAds.h"
#include "AdmobExtension/Admob.h"
#include "Alert/MyAlert.h"
#include "NuboFramework/AlertCloseListener.h"
#include "NuboPlugins/NuboUser/NuboUCBtn.h"
#include "NuboPlugins/NuboUser/NuboUser.h"
#include "NuboPlugins/NuboUser/NuboUserClient.h"
#include "Scripts/Manager/AdsManager.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "sdk/FakeMobileAds.h"
#include "sdk/Sdk.h"

namespace NuboFWK {

namespace {

std::atomic<bool> s_hooksInstalled{false};
bool s_frameHooksInstalled = false;
// Registration ids of the frame hooks; 0 means that none is held.
int s_pollHook = 0;
int s_startupHook = 0;

}  // namespace

void PlatformServices::InstallFrameHooks() {
  if (s_frameHooksInstalled) return;
  s_frameHooksInstalled = true;
  s_pollHook = engine::FrameLoop::Register(
      engine::FramePhase::Input, 1000,
      [] {
        // The poll applies only when the ads SDK in use is the fake one; with another
        // implementation the cast gives null and the frame does nothing.
        if (auto fake = std::dynamic_pointer_cast<sdk::FakeMobileAds>(sdk::MobileAds())) fake->Poll();
      },
      "ads-sdk-poll");
  // After the kernel's scene switch (priority 0) and before the first-frame hooks.
  s_startupHook = engine::FrameLoop::Register(
      engine::FramePhase::SceneSwitch, 100,
      [] {
        // Until a named scene is active the hook stays registered and tries again next frame.
        // After DoInit it removes itself, and the exchange zeroes the id so that ResetForTests
        // won't unregister it a second time.
        if (engine::SceneManager::GetActiveScene().name().empty()) return;
        Vessa::UC::NuboUser::DoInit();
        engine::FrameLoop::Unregister(std::exchange(s_startupHook, 0));
      },
      "platform-startup-hooks");
}

void PlatformServices::RegisterTypes(engine::Registry& registry) {
  // The braced list gives a further name, with its namespace, for the same type.
  registry.Register<Rindle::Manager::AdsManager>("AdsManager", {"Rindle.Manager.AdsManager"});
  registry.Register<AdMobInterstitialAds>("AdMobInterstitialAds");
  registry.Register<AdMobRewardedAds>("AdMobRewardedAds");
  registry.Register<AdMobBannerAds>("AdMobBannerAds");
  registry.Register<Admob>("Admob");
  registry.Register<MyAlert>("MyAlert");
  registry.Register<Vessa::UC::NuboUCBtn>("NuboUCBtn", {"Vessa.UC.NuboUCBtn"});
}

void PlatformServices::EnsureEngineHooks() {
  // This test comes before the flag is touched, so a call made too early doesn't use up the one
  // installation. The exchange reads and sets the flag in one step, so of two callers only one
  // goes on.
  if (!engine::Application::isPlaying()) return;
  if (s_hooksInstalled.exchange(true)) return;
  sdk::InstallEngineHooks();
  sdk::SetAnalyticsDataFolder(engine::Platform::persistentDataPath());
}

void PlatformServices::Install() {
  engine::Application::AddInitHook([](const engine::AppOptions&) {
    s_hooksInstalled = true;
    sdk::InstallEngineHooks();
    sdk::SetAnalyticsDataFolder(engine::Platform::persistentDataPath());
    InstallFrameHooks();
    return true;
  });
  engine::Application::AddShutdownHook([] {
    sdk::Shutdown();
    // Cleared so that EnsureEngineHooks can link the SDK again in a later run of the same process.
    s_hooksInstalled = false;
  });
}

void PlatformServices::ResetForTests() {
  s_hooksInstalled = false;
  if (s_pollHook) engine::FrameLoop::Unregister(std::exchange(s_pollHook, 0));
  if (s_startupHook) engine::FrameLoop::Unregister(std::exchange(s_startupHook, 0));
  s_frameHooksInstalled = false;
}

}  // namespace NuboFWK
