/*
 * Moves, scales, reparents and switches a scene object given by pointer, and returns that same
 * pointer from each setter so that calls can be nested. SetPos and GetPos use world space, while
 * SetLocalPos, GetLocalPos and SetScale use values relative to the parent.
 */
#pragma once
// Chainable operations on scene objects; none tests for a null object.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ToolsByTovik {

class GameObjectExpand {
 public:
  GameObjectExpand() = delete;
  static engine::GameObject* SetPos(engine::GameObject* go, engine::Vector3 pos) {
    go->transform()->SetPosition(pos);
    return go;
  }
  static engine::GameObject* SetLocalPos(engine::GameObject* go, engine::Vector3 localpos) {
    go->transform()->SetLocalPosition(localpos);
    return go;
  }
  static engine::GameObject* SetScale(engine::GameObject* go, engine::Vector3 scale) {
    go->transform()->SetLocalScale(scale);
    return go;
  }
  // One factor for all three axes: 2 becomes (2, 2, 2).
  static engine::GameObject* SetScale(engine::GameObject* go, float scale) {
    return SetScale(go, engine::Vector3(scale, scale, scale));
  }
  static engine::GameObject* SetParent(engine::GameObject* go, engine::Transform* parent) {
    go->transform()->SetParent(parent, true);
    return go;
  }
  // Deactivates and does not destroy, so the returned pointer can go to Show later.
  static engine::GameObject* Hide(engine::GameObject* go) {
    go->SetActive(false);
    return go;
  }
  static engine::GameObject* Show(engine::GameObject* go) {
    go->SetActive(true);
    return go;
  }
  static engine::Vector3 GetPos(const engine::GameObject* go) { return go->transform()->position(); }
  static engine::Vector3 GetLocalPos(const engine::GameObject* go) { return go->transform()->localPosition(); }
};

}  // namespace ToolsByTovik
