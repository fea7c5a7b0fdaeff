#pragma once
// A part attached to a GameObject. The object owns its components (added with
// GameObject::AddComponent, or from scene and template files through the Registry).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;

class Component : public Object {
 public:
  // Makes a fresh, unattached component of one concrete type.
  using Factory = std::unique_ptr<Component> (*)();

  ~Component() override;

  GameObject* gameObject() const { return m_gameObject; }
  Transform* transform() const;

  // A component carries its object's name and tag.
  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;
  std::string ToString() const override;

  template <class T>
  T* GetComponent() const;
  template <class T>
  bool TryGetComponent(T*& out) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  // Authored (editor-set) fields: scene and template loading, Instantiate and tools walk them
  // through this. A component that has such fields overrides it and visits each one:
  //   void VisitFields(FieldVisitor& v) override { Base::VisitFields(v); v.Field("speed", m_speed); }
  virtual void VisitFields(FieldVisitor& visitor) {}

  // The name the Registry knows this component's type by; empty for unregistered types.
  const std::string& typeName() const;

 protected:
  Component() = default;
  void DestroyRequested(bool immediate) override;

 private:
  friend class GameObject;
  friend class Transform;
  friend struct ComponentAccess;
  GameObject* m_gameObject = nullptr;
  // Makes a fresh component of the same dynamic type (Instantiate); set by AddComponent.
  Factory m_factory = nullptr;
  const std::string* m_typeName = nullptr;
};

}  // namespace engine

// Transform.h pulls in GameObject.h, which defines the component templates above.
#include "engine/core/Transform.h"
