#pragma once
// Recursive child search: the path under the parent first, then each child depth-first in
// child order, each in the same way.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class FindHelper {
 public:
  FindHelper() = delete;

  static engine::Transform* FindChild(engine::Transform* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    if (engine::Transform* direct = parent->Find(name)) return direct;
    for (int i = 0; i < parent->childCount(); ++i)
      if (engine::Transform* hit = FindChild(parent->GetChild(i), name)) return hit;
    return nullptr;
  }
  // The T of the found transform, added when it has none; null when nothing is found.
  template <class T> static T* FindChild(engine::Transform* parent, std::string_view name) {
    engine::Transform* t = FindChild(parent, name);
    if (t == nullptr) return nullptr;
    if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    return t->gameObject()->template AddComponent<T>();
  }
};
