#pragma once
// The room the picking and frame benchmarks pick in: objects with box colliders scattered over
// a 1920x1080 view (100 pixels a unit), nesting a little as room objects sit in containers,
// some turned.
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"

namespace bench {

// A view of 1920x1080 pixels at 100 pixels a unit, centred on the origin.
inline std::uniform_real_distribution<float> ViewX() { return std::uniform_real_distribution<float>(-9.6f, 9.6f); }
inline std::uniform_real_distribution<float> ViewY() { return std::uniform_real_distribution<float>(-5.4f, 5.4f); }

// `count` objects under a "Room" object, each with a 3D box collider and, when asked, a 2D box
// of the same size.
inline engine::GameObject* BuildColliderRoom(std::mt19937& rng, int count, bool with2D) {
  using namespace engine;
  auto x = ViewX(), y = ViewY();
  std::uniform_real_distribution<float> z(-2, 2), s(0.3f, 3);
  GameObject* room = GameObject::Create("Room");
  for (int i = 0; i < count; ++i) {
    Transform* parent = (i % 5 == 0 || i < 5) ? room->transform() : room->transform()->GetChild(i % 5);
    GameObject* go = GameObject::Create("Obj", parent);
    go->transform()->SetPosition({x(rng), y(rng), z(rng)});
    go->transform()->SetLocalEulerAngles({0, 0, i % 7 == 0 ? 30.0f : 0.0f});
    const float w = s(rng), h = s(rng);
    go->AddComponent<BoxCollider>()->SetSize({w, h, 0.2f});
    if (with2D) go->AddComponent<BoxCollider2D>()->SetSize({w, h});
  }
  return room;
}

}  // namespace bench
