#pragma once
// What the ad components need from managers that live elsewhere in the game, as hooks the
// start-up hub fills when it creates those managers. Unset hooks do nothing (and IsTest
// answers false), so the ads work on their own in tests and before the hub exists.
//
// Set them on the main thread before the first ad is shown; they are called on the main
// thread only.
#include <functional>

struct AdsHooks {
  // SoundManager.Mute(): mutes every sound item while a full-screen ad covers the game.
  static inline std::function<void()> MuteAllSounds;
  // SoundManager.Free(): un-mutes them again.
  static inline std::function<void()> FreeAllSounds;
  // GameManager.IsTest: the hub's build flag, asked once by the ads manager's Init; true
  // switches it to "Data/TestAds" and the ad state objects to their test logs.
  static inline std::function<bool()> IsTest;
  // EventManager.BannerHeightInPixel: the banner-height listener, raised with the banner's
  // height when it shows and with 0 when it hides. Leave empty when nothing listens.
  static inline std::function<void(float)> BannerHeightInPixel;

  static bool Test() { return IsTest && IsTest(); }
  static void Reset() {
    MuteAllSounds = nullptr;
    FreeAllSounds = nullptr;
    IsTest = nullptr;
    BannerHeightInPixel = nullptr;
  }
};
