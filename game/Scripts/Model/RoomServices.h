#pragma once
// What the rooms need of their neighbours: the asset queue, the loading panel, sound,
// analytics, the room set-up table and the character drawer. Every call of the room model, the
// room units and the roster goes through here. The game installs GameRoomServices, which binds
// the asset queue, loading panel, sound, analytics and the room set-up table (EventManager) to
// their managers; the drawer is the unit's own CharacterRootAdapter in every binding.
//
// The defaults keep a room buildable on its own (tests): an in-order asset queue answering one
// request a frame from engine::Resources, local stand-ins for the loading and sound events, and
// no-ops for the rest (no room set-up is raised).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/NuboAction.h"
#include "Scripts/Core/NuboEvent.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Unit {
class NuboUnit;
}

namespace Rindle::Manager {
class SceneModelManager;
}

namespace Rindle::Seam {

class RoomServices {
 public:
  using PrefabDone = std::function<void(std::shared_ptr<engine::GameObject>)>;
  using SpriteDone = std::function<void(std::shared_ptr<engine::Sprite>)>;

  virtual ~RoomServices() = default;

  static RoomServices& Get();
  // Null restores the defaults.
  static void Install(std::shared_ptr<RoomServices> services);

  // Asset queue: answers arrive on later frames, in request order (null when missing).
  virtual void LoadPrefab(const std::string& path, PrefabDone done);
  virtual void LoadSprite(const std::string& path, SpriteDone done);
  virtual void Release(const std::string& path) {}
  virtual void UnloadUnusedAssets();

  // Loading panel.
  virtual void SetABCount(int count) {}
  virtual void LoadingFinish() {}
  virtual void AddHideViewListener(const NuboAction<>& listener) { hideViewEvent.AddListener(listener); }
  virtual void RemoveHideViewListener(const NuboAction<>& listener) { hideViewEvent.RemoveListener(listener); }
  // Hooks the roster onto the transition events (onCompleted, onDestroy, onSave).
  virtual void BindTransitions(Manager::SceneModelManager& manager) {}

  // Sound.
  virtual void AddSoundCompleted(const NuboAction<>& listener) { soundCompleted.AddListener(listener); }
  virtual void RemoveSoundCompleted(const NuboAction<>& listener) { soundCompleted.RemoveListener(listener); }
  virtual bool HasSoundTable(const std::string& room);
  virtual void LoadSceneSounds(const std::string& room) {}
  virtual void StopAll() {}
  virtual void UnLoad(const std::string& room) {}
  virtual void PlayBGM(const std::string& name) {}
  virtual void Play(const std::string& name) {}

  // Analytics.
  virtual void LogEvent(const std::string& name, bool timed) {}
  virtual void EndTimeEvent(const std::string& name) {}

  // Room set-up table: raises the event named after the room.
  virtual void RaiseRoomEvent(const std::string& room) {}
  // Puts a character into the unit's drawer (the shown room's drawer when the unit's canvas has
  // none); a scene without a drawer behaviour parents it under the unit's "CharacterRoot".
  virtual void AddCharacter(Unit::NuboUnit& unit, Component::BaseComponent* character);

  // The default queue's pending requests are dropped and its frame hook unregistered (tests,
  // world resets that clear the frame hooks).
  static void ResetQueue();
  static int PendingRequests();

  // The defaults' own loading and sound events (GameRoomServices uses the managers' events).
  NuboEvent<> hideViewEvent;
  NuboEvent<> soundCompleted;
};

}  // namespace Rindle::Seam
