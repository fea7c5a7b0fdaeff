#pragma once
// Base of the room's drop targets. A container holds the objects that came in (`Items`, keyed
// by instanceId), judges drops against its range (the world bounds of its 2D collider, found on
// its own object or its first child) and raises come-in and come-out events. Subclasses combine
// the range tests below into their acceptance rules and run the common bookkeeping of ComeIn as
// part of their own placement.
//
// Items are not persisted: each contained object's record names the container in containerId,
// from which the room refills Items when it is built. The record keeps "order" and "cc1".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Component/BaseComponent.h"
#include "Scripts/Component/DragDrop.h"
#include "Scripts/Component/Container/ContainerEvent.h"
#include "Scripts/Component/Container/IContainer.h"
#include "Scripts/Model/ComponentType.h"
#include "Scripts/Model/RoomServices.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
}

namespace Rindle::Component::Container {

class ContainerComponent : public BaseComponent, public IContainer {
 public:
  enum class ContainerState : int32_t { None = 0, On = 1, Off = 2 };

  ContainerComponent();
  ~ContainerComponent() override;

  ItemTable m_Items;
  engine::Ref<engine::Collider2D> _collider2d;
  std::vector<Model::ComponentType> allowTypes;
  int16_t _order = 0;
  ContainerEvent onComeIn;
  ContainerEvent onComeOut;
  ContainerState state = ContainerState::None;

  // ---- IContainer ----
  int16_t order() override { return _order; }
  void SetOrder(int16_t value) override { _order = value; }
  ItemTable& Items() override { return m_Items; }
  void SetItems(ItemTable items) override { m_Items = std::move(items); }
  void SortingChild() override;
  bool CanComeIn(BaseComponent* cpt) override { return false; }
  bool IsActive() override;
  // The common bookkeeping: Items and onComeIn, container, lastContainers, and the record's move
  // into a hand or head that holds this container.
  void ComeIn(BaseComponent* cpt) override;
  void ComeOut(const std::string& instanceId) override;
  engine::Bounds GetRange() override;

  // The range collider; looked up (own object, else first child) until one is found.
  engine::Collider2D* collider2d();

  // ---- BaseComponent ----
  void Init() override;
  void Reset() override;
  void Sorting_InspecTor() override;
  void SaveData() override;
  void GetData() override;
  // The base's step, then every come-in and come-out listener goes.
  void RemoveEvent() override;
  engine::Vector3 PlacePoint() override;
  std::optional<float> Hight() override;
  std::optional<float> Width() override;

  // ---- range tests (item box: world bounds of the object's box collider) ----
  bool InRange_X(BaseComponent* cpt);
  bool InRange_Y(BaseComponent* cpt);
  bool InRange(BaseComponent* cpt);
  bool InRangeX_CC(BaseComponent* cpt);
  bool InRangeY_CC(BaseComponent* cpt);
  bool Contains_X(BaseComponent* cpt);
  bool Contains_Y(BaseComponent* cpt);
  bool Contains(BaseComponent* cpt);
  bool OnTop(BaseComponent* cpt);
  bool OnBottom(BaseComponent* cpt);
  bool OnTop(BaseComponent* cpt, float dis);
  bool OnBottom(BaseComponent* cpt, float dis);
  bool OVTop(BaseComponent* cpt, float dis);
  bool OVBottom(BaseComponent* cpt, float dis);
  bool Compare_Width(BaseComponent* cpt);
  bool Compare_Hight(BaseComponent* cpt);
  bool Compare_Size(BaseComponent* cpt);
  // The object's place point lies inside this container's collider.
  bool Ray(BaseComponent* cpt);

  // Whether `kind` is in allowTypes.
  bool Allows(Model::ComponentType kind) const;
  // Whether this container is in the object's lastContainers.
  bool IsLastContainer(BaseComponent* cpt) const;
  // The item box of an object: its box collider's world bounds, else its renderer's, else an
  // empty box at its position.
  static engine::Bounds ItemBox(BaseComponent* cpt);
  // Objects parented to this container that are still alive.
  std::vector<BaseComponent*> LiveChildren() const;

 protected:
  // The range, when there is a collider.
  bool Range(engine::Bounds& out);
  void LookupCollider();
  static std::vector<Model::ComponentType> DefaultAllowTypes();

 private:
  std::optional<engine::Vector3> m_containerPlacePoint;
};

// Reads and writes a kind list as an array of integers, in list order.
Model::JObject KindsToJson(const std::vector<Model::ComponentType>& kinds);
std::vector<Model::ComponentType> KindsFromJson(const Model::JObject& value);

}  // namespace Rindle::Component::Container
