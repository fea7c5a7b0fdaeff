#pragma once
// What characters, hands and heads need of their neighbours: the drag-and-drop steps and record
// moves of the object base, the character drawer, sounds and effects. The dressing, food, cup
// and instrument kinds and the accessory placement table are used directly.
//
// The defaults are the real pieces: the object base's drag-and-drop steps and record moves, the
// sound and effect managers, the containers' own come-out. The drawer is absent by default so
// that a character works without a room's interface; the game installs
// DrawerCharacterServices, which binds it to the shown room's CharacterRootAdapter.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/Container/ContainerComponent.h"
#include "Scripts/Core/NuboEvent.h"
#include "Scripts/Model/ComponentType.h"
#include "Scripts/Model/OrderedMap.h"
#include "Scripts/Model/RoomServices.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Collider2D;
}
namespace Rindle::Manager {
class VTouchInfo;
}

namespace Rindle::Component::Character::Seam {

using ItemTable = Model::OrderedMap<engine::Ref<BaseComponent>>;

// Hands and heads are room containers.
using ContainerBase = Container::ContainerComponent;

class CharacterServices {
 public:
  virtual ~CharacterServices() = default;
  static CharacterServices& Get();
  // Null restores the defaults.
  static void Install(std::shared_ptr<CharacterServices> services);

  // Sound and effects.
  virtual void PlaySound(const std::string& name);
  virtual void PlayRandomClickSound();
  virtual void ShowEffect(const std::string& name, engine::Vector3 position);
  virtual void ShowEffect(const std::string& name, engine::Transform* target);

  // Record moves of the object base: out of the room's tables into a holder, and back.
  virtual void DataMoveToHand(BaseComponent* object, BaseComponent* hand);
  virtual void DataMoveToHead(BaseComponent* object, BaseComponent* head);
  virtual void DataMoveToHuman(BaseComponent* object, BaseComponent* character);
  // The object's record and its children's return to the shown room, quotes dropped.
  virtual void DataToScene(BaseComponent* object);
  virtual void RemoveQuote(BaseComponent* object);
  // The object's release placement (its Sorting).
  virtual void Sorting(BaseComponent* object);
  // The base move and release of a dragged object (follow the finger; drop and place).
  virtual void BaseTouchMove(BaseComponent* object, Manager::VTouchInfo* info);
  virtual void BaseTouchUp(BaseComponent* object);
  // The base release placement: the best container of the drop search takes the object.
  virtual void BaseSorting(BaseComponent* object);
  // A container lets an object go (any container kind).
  virtual void ContainerComeOut(BaseComponent* container, const std::string& instanceId);
  // Re-parents keeping the world pose, with the object-level links (parent, children, parentId).
  virtual void SetParent(BaseComponent* object, BaseComponent* parent);
  // Rebuilds the cached place point on the first touch.
  virtual void ResetPlacePoint(BaseComponent* object) { if (object) object->_placePoint.reset(); }
  // End of a food's life with respawn.
  virtual void DisposeFood(BaseComponent* food) { if (food) food->Dispose(false); }

  // The shown room's character drawer.
  virtual bool AdapterContains(engine::Vector2 point) { return false; }
  virtual void AddCharacter(BaseComponent* character) {}
  virtual void RemoveCharacter(BaseComponent* character) {}

  // A scene transition is under way.
  virtual bool InTransition();
  // Picks 0 or 1 with even odds.
  virtual int RandomHalf();
};

}  // namespace Rindle::Component::Character::Seam
