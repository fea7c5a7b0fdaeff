#pragma once
// The per-room set-up table. Each of the seven room names is bound once, at start-up, to its
// room method; the room's model raises the name when every object of the room has been built.
// A room method first builds the room's view stack and wires its Back button (BindUIEvent),
// then walks the room's objects. The walks that attach props, sounds and effects by data name
// arrive with those props; until then a room gets its view stack and its Back button only.
#include <functional>
#include <string>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/Singleton.h"

namespace Rindle::Manager {

class EventManager : public Core::Singleton<EventManager> {
 public:
  void Init() override;

  void PlayGround(Core::BaseEvent& evt);
  void Restaurant(Core::BaseEvent& evt);
  void ArtClassRoom(Core::BaseEvent& evt);
  void MusicRoom(Core::BaseEvent& evt);
  void ClassRoom(Core::BaseEvent& evt);
  void Laboratory(Core::BaseEvent& evt);
  void OfficeRoom(Core::BaseEvent& evt);

  // The room's view stack over "Canvas", and the click of "Canvas/Back": the interstitial (when
  // one may show), then the town map.
  void BindUIEvent();
  // Unbinds one room method; other names are ignored.
  void DeleteEvent(const std::string& eventName);

  // Raised by the banner with its height in pixels; nothing subscribes.
  std::function<void(float)> BannerHeightInPixel;

  // What Back runs: shows the interstitial, then calls `then`. Tests replace it; null restores
  // the ads manager.
  static std::function<void(std::function<void()> then)>& ShowAd();
};

}  // namespace Rindle::Manager
