#pragma once
// What room objects and containers need of their neighbours: sounds, particle effects, the
// room-model manager (active room, rooms by name or record, the roster, the outfit table, the
// eaters of the room), the characters' hands and heads, and the clone factory. The defaults
// reach the sound, effect and room-model managers, the roster's hands and heads and the
// factory; the game installs CharacterObjectServices, which adds the hand and head look-ups,
// raised arms and the worn-things table.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Camera;
}
namespace Rindle::Model {
class ClothesInfo;
class SceneModel;
}
namespace Rindle::Manager {
class SoundItem;
}
namespace Rindle::Component {

class BaseComponent;
namespace Container {
class IContainer;
}

class ObjectServices {
 public:
  virtual ~ObjectServices() = default;

  static ObjectServices& Get();
  // Null restores the defaults.
  static void Install(std::shared_ptr<ObjectServices> services);

  // Sound and effects.
  virtual void PlaySound(const std::string& name, float volume = 1.0f);
  virtual void PlayRandomClickSound();
  // A sound its caller keeps in order to stop it later; null when no item could be made.
  virtual std::shared_ptr<Manager::SoundItem> PlaySoundItem(const std::string& name);
  virtual void StopSound(const std::shared_ptr<Manager::SoundItem>& item);
  // TemplateOrder keeps the order the effect's template gives it.
  static constexpr int TemplateOrder = -2147483647 - 1;
  virtual void ShowEffect(const std::string& name, engine::Vector3 position, int sortingOrder);
  // With the effect's own order.
  virtual void ShowEffect(const std::string& name, engine::Vector3 position);

  // Rooms.
  virtual Model::SceneModel* ActiveSceneModel();
  virtual Model::SceneModel* GetSceneModel(const std::string& name);
  virtual Model::SceneModel* GetSceneModelByInstanceID(const std::string& id);
  // The room's floor (the unit's Ground).
  virtual BaseComponent* Ground();
  // Cameras and horizontal limits of the shown room's unit.
  virtual engine::Camera* UICamera();
  virtual engine::Camera* MainCamera();
  virtual engine::Vector3 Left();
  virtual engine::Vector3 Right();

  // Characters: every hand and head of the roster (head, left hand, right hand per character,
  // roster order), asked in drop searches without their active test.
  virtual std::vector<Container::IContainer*> CharacterContainers();
  // A carried object near the characters: each raises the hands that would take it.
  virtual void RaiseHands(BaseComponent* object) {}
  // The hand or head on `object` or one of its ancestors, if any.
  virtual BaseComponent* FindHand(BaseComponent* object) { return nullptr; }
  virtual BaseComponent* FindHead(BaseComponent* object) { return nullptr; }
  // instanceId of the character a hand or head belongs to (for the log).
  virtual std::string HolderCharacterId(BaseComponent* holder);
  // Puts an outfit or accessory into the character's worn table.
  virtual void AddHabiliment(BaseComponent* character, BaseComponent* object) {}

  // The character roster, in its order.
  virtual std::vector<BaseComponent*> Roster();
  // The outfit table's entry for an outfit name, or null.
  virtual const Model::ClothesInfo* ClothesInfoOf(const std::string& name);
  // What can eat in the shown room: its objects with an eating behaviour, then every
  // character of the roster.
  virtual std::vector<BaseComponent*> Biotices();
  // The clone factory's no-clone builder, given the object's appendix and the room's name.
  virtual void BuildNoClone(const std::string& appendix, const std::string& room);
  // Plays a named animation of the object's armature with its own play count.
  virtual void PlayArmature(BaseComponent* object, const std::string& animation);
};

}  // namespace Rindle::Component
