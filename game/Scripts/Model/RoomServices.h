#pragma once
// SEAM. What the rooms need of managers and object kinds that are built elsewhere (the asset
// queue, the loading panel, sound, analytics, the room set-up table, the character drawer,
// containers and characters). Every call of the room model, the room units and the roster goes
// through here, so each owner binds its manager in one place by installing a RoomServices
// subclass (or the kinds implement the small interfaces below). The defaults keep a room
// buildable on its own: an in-order asset queue answering one request a frame from
// engine::Resources, and no-ops for the rest.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Core/NuboAction.h"
#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Model/ComponentType.h"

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

// A drop target (stands in for IContainer / ContainerComponent until containers exist).
class IContainer {
 public:
  virtual ~IContainer() = default;
  virtual bool IsActive() const = 0;
  virtual bool CanComeIn(Component::BaseComponent* object) = 0;
  // Higher orders are asked first.
  virtual int ContainerOrder() const { return 0; }
  // The container's table of held objects (its `Items`).
  virtual void AddItem(const std::string& instanceId, Component::BaseComponent* object) = 0;
};

// Things that eat (stands in for IEat).
class IEat {
 public:
  virtual ~IEat() = default;
};

// What the room model and the roster need of a character (stands in for CharacterComponent).
class IRoomCharacter {
 public:
  virtual ~IRoomCharacter() = default;
  // Plays the posture on the character's animator.
  virtual void PlayHumanState(Model::HumanState state) = 0;
  // Dispose(false) of the character: writes its record, leaves parent and container, survives
  // the scene load.
  virtual void Stow() = 0;
  // Head, left hand, right hand.
  virtual std::vector<IContainer*> allContainers() { return {}; }
};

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

  // Stand-ins for the managers' own events while those are not bound.
  NuboEvent<> hideViewEvent;
  NuboEvent<> soundCompleted;
};

}  // namespace Rindle::Seam
