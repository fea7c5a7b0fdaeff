#pragma once
// SEAM. What characters, hands and heads need of pieces that are built elsewhere and have not
// landed yet: the container base (stand-in for ContainerComponent, with the same member names so
// that switching is a rename of the base), the drag-and-drop record moves of the object base,
// the character drawer, the accessory table, the dressing kinds, sounds and effects.
//
// Each owner binds its part by installing a CharacterServices subclass. The defaults keep a
// character playable on its own: records move between the shown room's tables directly, sounds
// and effects go to the sound and effect managers, and the drawer is absent.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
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

// The dressing and eating kinds are object kinds of their own; until they land they are met as
// plain room objects.
using FoodComponent = BaseComponent;
using CupComponent = BaseComponent;
using ClothesComponent = BaseComponent;
using AccessoryComponent = BaseComponent;

// Accessory types by their stored numbers.
enum class AccessoryType : int32_t { Necklace = 0, Eyeglass = 1, Hat = 2, Mask = 100, Wing = -100, Cape = -2 };

using ItemTable = Model::OrderedMap<engine::Ref<BaseComponent>>;

// Stand-in for ContainerComponent: items keyed by instanceId, accepted kinds, the range (world
// bounds of the 2D collider) and the common come-in bookkeeping.
class ContainerBase : public BaseComponent, public Rindle::Seam::IContainer {
 public:
  ItemTable m_Items;
  engine::Ref<engine::Collider2D> _collider2d;
  std::vector<Model::ComponentType> allowTypes = DefaultAllowTypes();
  int16_t _order = 0;
  NuboEvent<BaseComponent*> onComeIn;
  NuboEvent<BaseComponent*> onComeOut;

  virtual int16_t order() { return _order; }
  virtual void SetOrder(int16_t value) { _order = value; }
  ItemTable& Items() { return m_Items; }
  virtual bool CanComeIn(BaseComponent* cpt) override { return false; }
  virtual bool IsActive();
  // Items and onComeIn, container and lastContainers.
  virtual void ComeIn(BaseComponent* cpt);
  virtual void ComeOut(const std::string& instanceId);
  virtual engine::Bounds GetRange();
  engine::Collider2D* collider2d();

  bool InRange_X(BaseComponent* cpt);
  bool OnBottom(BaseComponent* cpt, float dis);
  bool Compare_Width(BaseComponent* cpt);
  bool Allows(Model::ComponentType kind) const;
  bool IsLastContainer(BaseComponent* cpt) const;
  static engine::Bounds ItemBox(BaseComponent* cpt);
  static std::vector<Model::ComponentType> DefaultAllowTypes();

  // Rooms' drop search.
  bool IsActive() const override { return const_cast<ContainerBase*>(this)->IsActive(); }
  int ContainerOrder() const override { return const_cast<ContainerBase*>(this)->order(); }
  void AddItem(const std::string& instanceId, BaseComponent* object) override {
    m_Items.Add(instanceId, engine::Ref<BaseComponent>(object));
  }
};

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
  virtual void Sorting(BaseComponent* object) { if (object) object->Sorting(); }
  // The base move and release of a dragged object (follow the finger; drop and place).
  virtual void BaseTouchMove(BaseComponent* object, Manager::VTouchInfo* info) {}
  virtual void BaseTouchUp(BaseComponent* object);
  // The base release placement: the best container of the drop search takes the object.
  virtual void BaseSorting(BaseComponent* object);
  // A container lets an object go (any container kind).
  virtual void ContainerComeOut(BaseComponent* container, const std::string& instanceId);
  // Rebuilds the cached place point on the first touch.
  virtual void ResetPlacePoint(BaseComponent* object) { if (object) object->_placePoint.reset(); }
  // End of a food's life with respawn.
  virtual void DisposeFood(BaseComponent* food) { if (food) food->Dispose(false); }
  virtual void DrinkFinish(BaseComponent* cup) {}
  // Instruments start and stop playing in a hand.
  virtual void GoIntoHand(BaseComponent* object) {}
  virtual void GetOut(BaseComponent* object) {}

  // The shown room's character drawer.
  virtual bool AdapterContains(engine::Vector2 point) { return false; }
  virtual void AddCharacter(BaseComponent* character) {}
  virtual void RemoveCharacter(BaseComponent* character) {}

  // Accessories: type and id of an accessory, its link to the wearer, its restore placement and
  // the placement table (scale and offset; zero without an entry).
  virtual AccessoryType GetAccessoryType(BaseComponent* accessory);
  virtual int32_t GetAccessoryId(BaseComponent* accessory) { return accessory && accessory->data ? accessory->data->prefabId : 0; }
  virtual void SetAccessoryCharacter(BaseComponent* accessory, BaseComponent* character) {}
  virtual void InitAccessoryPos(BaseComponent* accessory, BaseComponent* character);
  virtual std::pair<float, engine::Vector3> AccessoryPlacement(AccessoryType type, int32_t id,
                                                               const std::string& characterId) {
    return {0.0f, {0, 0, 0}};
  }

  // A scene transition is under way.
  virtual bool InTransition() { return false; }
  // Picks 0 or 1 with even odds.
  virtual int RandomHalf();
};

}  // namespace Rindle::Component::Character::Seam
