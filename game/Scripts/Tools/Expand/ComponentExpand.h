/*
 * Static templates that take a component pointer and, for the setters and switches, hand it back
 * with its own type, so that calls can be nested without a cast. The single-axis setters read the
 * whole position, replace one coordinate and write the result back. Names with "Local" work
 * relative to the parent, the other position calls in world space. Except in SetPos and Show the
 * pointer is used untested, so the caller must pass a component that exists.
 */
#pragma once
// Chainable operations on a component's transform and scene object; each returns the component.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"

namespace ToolsByTovik {

class ComponentExpand {
 public:
  // No instances: the class only groups the static templates.
  ComponentExpand() = delete;

  template <class C> static C* SetlocalPos(C* c, engine::Vector3 localpos) {
    c->transform()->SetLocalPosition(localpos);
    return c;
  }
  // The other two axes are kept: (1, 2, 3) with x = 5 becomes (5, 2, 3).
  template <class C> static C* SetLocalX(C* c, float x) {
    auto p = c->transform()->localPosition();
    p.x = x;
    return SetlocalPos(c, p);
  }
  template <class C> static C* SetLocalY(C* c, float y) {
    auto p = c->transform()->localPosition();
    p.y = y;
    return SetlocalPos(c, p);
  }
  template <class C> static C* SetLocalZ(C* c, float z) {
    auto p = c->transform()->localPosition();
    p.z = z;
    return SetlocalPos(c, p);
  }
  template <class C> static engine::Vector3 GetLocalPos(const C* c) { return c->transform()->localPosition(); }
  template <class C> static engine::Vector3 GetPos(const C* c) { return c->transform()->position(); }
  // Nothing for a null component.
  template <class C> static C* SetPos(C* c, engine::Vector3 pos) {
    if (c == nullptr) return c;
    c->transform()->SetPosition(pos);
    return c;
  }
  // c must not be null here: its transform is read before SetPos reaches its own test.
  template <class C> static C* SetX(C* c, float x) {
    auto p = c->transform()->position();
    p.x = x;
    return SetPos(c, p);
  }
  template <class C> static C* SetY(C* c, float y) {
    auto p = c->transform()->position();
    p.y = y;
    return SetPos(c, p);
  }
  template <class C> static C* SetZ(C* c, float z) {
    auto p = c->transform()->position();
    p.z = z;
    c->transform()->SetPosition(p);
    return c;
  }
  template <class C> static C* SetScale(C* c, engine::Vector3 scale) {
    c->transform()->SetLocalScale(scale);
    return c;
  }
  template <class C> static C* SetScale(C* c, float scale) { return SetScale(c, engine::Vector3(scale, scale, scale)); }
  // Keeps the world position.
  template <class C> static C* SetParent(C* c, engine::Transform* parent) {
    c->transform()->SetParent(parent, true);
    return c;
  }
  // Switches the whole scene object, so the other components on it are affected too, not just c.
  template <class C> static C* Hide(C* c) {
    c->gameObject()->SetActive(false);
    return c;
  }
  // Nothing for a null component.
  template <class C> static C* Show(C* c) {
    if (c == nullptr) return c;
    c->gameObject()->SetActive(true);
    return c;
  }
  template <class C> static C* SetActive(C* c, bool active) {
    c->gameObject()->SetActive(active);
    return c;
  }
  // The child at `index`, or null (logged) when there is none.
  template <class C> static engine::Transform* GetChild(const C* c, int index) {
    engine::Transform* t = c->transform();
    // With three children the indices 0 to 2 are valid; -1 and 3 are logged and give null.
    if (index < 0 || index >= t->childCount()) {
      engine::Log::Error(std::to_string(index) + "超出索引!!!" + t->ToString() + "子物体个数为" +
                         std::to_string(t->childCount()) + "!");
      return nullptr;
    }
    return t->GetChild(index);
  }
  // Returns the new component, not c, so a chain goes on with the added one.
  template <class T, class C> static T* AddComponent(C* c) { return c->gameObject()->template AddComponent<T>(); }
  // The T of each direct child (not deeper), in child order.
  template <class T, class C> static std::vector<T*> GetComponentsInChildrenBytovik(const C* c) {
    // Children without a T are skipped, so positions in the result need not match child indices.
    std::vector<T*> out;
    engine::Transform* t = c->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (T* x = t->GetChild(i)->template GetComponent<T>()) out.push_back(x);
    return out;
  }
  // The T of the direct parent; null without a parent.
  template <class T, class C> static T* GetComponentsInParentBytovik(const C* c) {
    // Looks at one level only: neither c's own object nor a grandparent is searched.
    engine::Transform* p = c->transform()->parent();
    return p ? p->template GetComponent<T>() : nullptr;
  }
};

}  // namespace ToolsByTovik
