#pragma once
// Operations on transforms, among them the turn about a point given in parent space that the
// sun-and-moon switch uses.
#include <vector>

#include "Scripts/Tools/Expand/ComponentExpand.h"

namespace ToolsByTovik {

class TranformExpand {
 public:
  TranformExpand() = delete;

  static engine::Transform* SetScale(engine::Transform* t, float scale) {
    t->SetLocalScale(engine::Vector3(scale, scale, scale));
    return t;
  }
  template <class T> static T* AddComponent(engine::Transform* t) { return t->gameObject()->template AddComponent<T>(); }
  template <class T> static std::vector<T*> GetComponentsInChildrenBytovik(const engine::Transform* t) {
    return ComponentExpand::GetComponentsInChildrenBytovik<T>(t);
  }
  template <class T> static T* GetComponentsInParentBytovik(const engine::Transform* t) {
    return ComponentExpand::GetComponentsInParentBytovik<T>(t);
  }
  // True when `parent` is the direct parent.
  static bool IsParent(const engine::Transform* t, const engine::Transform* parent) { return t->parent() == parent; }
  // Local position = point + rotation(angle about axis) * (local position - point); then the
  // transform's own orientation turns by the same angle about the axis taken in world space.
  static void RotateAroundUseLocal(engine::Transform* t, engine::Vector3 point, engine::Vector3 axis, float angle);
};

}  // namespace ToolsByTovik
