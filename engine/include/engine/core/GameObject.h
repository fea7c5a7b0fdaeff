#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform and components.
//
// Objects are made with GameObject::Create (a root of the active scene, or a child of a given
// parent), by scene loads and by Instantiate. The parent Transform owns the object (a scene
// owns its roots); Destroy frees it at the end of the frame, DestroyImmediate at once.
// Keep a Ref<GameObject> across frames, never a raw pointer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform;
class Scene;
class SceneData;

class GameObject final : public Object {
 public:
  static constexpr const char* kUntagged = "Untagged";

  // A new active root object in the active scene.
  static GameObject* Create(std::string name = "New Game Object");
  // A new active child of `parent` at its local origin (a root when parent is nullptr).
  static GameObject* Create(std::string name, Transform* parent);
  // The same with a RectTransform (UI elements).
  static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  Transform* transform() const { return m_transform; }
  // The object's RectTransform, or nullptr when it has a plain Transform.
  RectTransform* rectTransform() const;

  // Adds a component; Awake and OnEnable run inside the call when the object is active in the
  // hierarchy. AddComponent<RectTransform>() turns the Transform into a RectTransform (pose,
  // parent and children kept) and returns it; AddComponent<Transform>() returns the transform.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  // By registered type name; nullptr (logged) when the Registry does not know the name.
  Component* AddComponent(std::string_view typeName);

  // First component of type T, or implementing interface T; components being destroyed are
  // skipped.
  template <class T>
  T* GetComponent() const;
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first; inactive objects only when asked
  // (an inactive object hides its whole subtree otherwise).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  int componentCount() const { return static_cast<int>(m_components.size()); }
  Component* GetComponentAt(int index) const;

  // Activity. SetActive runs OnEnable/OnDisable of every affected behaviour (this object's
  // subtree, parents before children) before it returns; deactivation also ends the routines
  // hosted on those behaviours.
  void SetActive(bool value);
  bool activeSelf() const { return m_activeSelf; }
  bool activeInHierarchy() const { return m_activeInHierarchy; }

  const std::string& tag() const { return m_tag; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  int layer() const { return m_layer; }
  void SetLayer(int layer) {
    if (layer != m_layer) TouchStructure();
    m_layer = layer;
  }

  Scene scene() const;
  // A template (prefab) asset tree: never active, not in any scene, no hooks run.
  bool isTemplate() const { return m_template; }

  // Active object by name ("Back", any depth) or by path ("Canvas/Back": the first segment is
  // any active object of that name, "/Canvas/Back": a root). Loaded scenes only; nullptr if
  // none.
  static GameObject* Find(std::string_view nameOrPath);
  // First active object with the tag; nullptr if none.
  static GameObject* FindWithTag(std::string_view tag);
  static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  std::string ToString() const override { return name(); }

 protected:
  void DestroyRequested(bool immediate) override;

 private:
  friend class Transform;
  friend class RectTransform;
  friend class Component;
  friend struct Lifecycle;
  friend struct SceneAccess;
  friend struct ComponentAccess;
  struct Token {};

 public:
  // Use Create; public only so the engine can allocate.
  GameObject(Token, std::string name);

 private:
  using Factory = std::unique_ptr<Component> (*)();
  Component* AttachComponent(std::unique_ptr<Component> component, Factory factory);
  RectTransform* EnsureRectTransform();

  template <class T>
  static T* CastComponent(Component* c) {
    if (!c || c->isDestroying()) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
      return dynamic_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::vector<std::unique_ptr<Component>> m_components;  // [0] is the Transform
  Transform* m_transform = nullptr;
  SceneData* m_scene = nullptr;
  std::string m_tag = kUntagged;
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = false;
  bool m_template = false;
};

namespace detail {
// Visits the roots of every loaded scene (scene order; the kept-across-loads scene last) until
// `fn` returns false.
void ForEachLoadedRoot(const std::function<bool(GameObject*)>& fn);
}  // namespace detail

// ---- templates ----------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
  if constexpr (std::is_same_v<T, RectTransform>) {
    return EnsureRectTransform();
  } else if constexpr (std::is_same_v<T, Transform>) {
    return m_transform;
  } else {
    Factory factory = nullptr;
    if constexpr (sizeof...(Args) == 0 && std::is_default_constructible_v<T>) {
      factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AttachComponent(std::move(component), factory));
  }
}

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) {
    return m_transform;
  } else {
    for (const auto& c : m_components) {
      if (T* t = CastComponent<T>(c.get())) return t;
    }
    return nullptr;
  }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : m_components) {
    if (T* t = CastComponent<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (isDestroying() || (!includeInactive && !m_activeInHierarchy)) return;
  for (const auto& c : m_components) {
    if (T* t = CastComponent<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : m_transform->children()) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = m_transform; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->m_activeInHierarchy) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const Transform* t = m_transform; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (!includeInactive && !go->m_activeInHierarchy) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

// Component forwarding.
template <class T>
T* Component::GetComponent() const {
  return m_gameObject->GetComponent<T>();
}
template <class T>
bool Component::TryGetComponent(T*& out) const {
  return m_gameObject->TryGetComponent<T>(out);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return m_gameObject->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
  return m_gameObject->GetComponentsInParent<T>(includeInactive);
}

// Object statics that need GameObject.
template <class T>
T* Object::Instantiate(const T* original, Transform* parent) {
  if (!original) return nullptr;
  const GameObject* source = original->gameObject();
  int index = 0;
  for (int i = 0; i < source->componentCount(); ++i) {
    if (source->GetComponentAt(i) == original) index = i;
  }
  GameObject* copy = Instantiate(source, parent);
  return copy ? dynamic_cast<T*>(copy->GetComponentAt(index)) : nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  detail::ForEachLoadedRoot([&](GameObject* root) {
    if (!root->isDestroying()) {
      for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
    }
    return true;
  });
  return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::ForEachLoadedRoot([&](GameObject* root) {
    if (!root->isDestroying()) found = root->GetComponentInChildren<T>(includeInactive);
    return found == nullptr;
  });
  return found;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Object::FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Object::FindObjectsOfType<T>(includeInactive);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
  return Object::Instantiate(original, parent, worldPositionStays);
}

}  // namespace engine
