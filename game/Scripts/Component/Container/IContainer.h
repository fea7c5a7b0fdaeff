#pragma once
// What every drop target offers to the drop search and to the drag code. Implemented by
// ContainerComponent and its kinds (hands and heads among them) and by a few objects that
// accept drops without being containers.
#include <cstdint>
#include <string>

#include "Scripts/Model/OrderedMap.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Component::Container {

// Objects inside a container, keyed by their record's instanceId, in the order they came in.
using ItemTable = Model::OrderedMap<engine::Ref<BaseComponent>>;

class IContainer {
 public:
  virtual ~IContainer() = default;
  // Drop priority; larger wins.
  virtual int16_t order() = 0;
  virtual void SetOrder(int16_t value) = 0;
  virtual ItemTable& Items() = 0;
  virtual void SetItems(ItemTable items) = 0;
  virtual void SortingChild() = 0;
  virtual bool CanComeIn(BaseComponent* cpt) = 0;
  // Whether the container takes part in drop searches.
  virtual bool IsActive() = 0;
  virtual void ComeIn(BaseComponent* cpt) = 0;
  virtual void ComeOut(const std::string& instanceId) = 0;
  // The container's range (bounds of its 2D collider).
  virtual engine::Bounds GetRange() = 0;
};

}  // namespace Rindle::Component::Container
