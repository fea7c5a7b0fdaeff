#pragma once
// Base of everything the engine hands out by handle: scene objects, components and loaded
// assets. Each live object owns one slot of the handle table; `Ref<T>` (Ref.h) keeps the slot
// index and its generation, so a handle to a freed object reads as null even after the slot
// has been given to a new object.
//
// Ownership: a GameObject is owned by its parent's Transform (roots by their scene), a
// component by its GameObject, a loaded asset by shared_ptr (Resources). Nobody deletes an
// Object by hand; scene objects die through Destroy / DestroyImmediate / scene unloads.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Object;
template <class T>
class Ref;

// Thrown when code goes through a handle whose object is gone (Unity's missing reference).
// The frame loop catches it around every hook and logs it with the object's path.
class MissingReferenceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The handle table. Main thread only. Never destroyed, so objects that die during static
// destruction (assets in a module's static cache) still find it.
inline std::vector<ObjectSlot>& ObjectSlots() {
  static auto* slots = new std::vector<ObjectSlot>();
  return *slots;
}
}  // namespace detail

class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& name() const { return m_name; }
  virtual void SetName(std::string name) { m_name = std::move(name); }
  // Unique per object for the whole run (never reused, unlike handle slots).
  int GetInstanceID() const { return m_instanceId; }
  virtual std::string ToString() const { return name(); }

  // True from Destroy until the object is freed at the end of the frame. A destroyed object
  // stays readable for the rest of the frame; finds and the frame hooks skip it.
  bool isDestroying() const { return m_destroying; }

  // Deferred destroy: the disable and destroy hooks run now (children first), memory is freed
  // at the end of the frame. A GameObject takes its children and components with it; a
  // component is removed from its object. The Transform cannot be destroyed on its own.
  // Loaded assets are shared and are not destroyed this way (logged, ignored).
  static void Destroy(Object* obj);
  // Destroys after `delaySeconds` of scaled game time (checked at the end of each frame).
  static void Destroy(Object* obj, float delaySeconds);
  // As Destroy, but frees at once: every handle to it (and its children) reads null on return.
  static void DestroyImmediate(Object* obj);
  // Moves `obj` (a root GameObject, or the root object of a component) to the scene that
  // survives every scene load. A non-root object is refused with a warning, as nothing may
  // outlive its parent.
  static void DontDestroyOnLoad(Object* obj);

  // Deep copy of `original` (its whole tree with components and authored fields); references
  // inside the copied tree point into the copy, references outside it are kept. The copy is
  // named "<name>(Clone)", placed under `parent` (local pose of the original) or at the root
  // of the active scene, and woken (Awake/OnEnable) before the call returns.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                 bool worldPositionStays = false);
  static GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  // Copies the component's whole object and returns the matching component of the copy.
  template <class T>
  static T* Instantiate(const T* original, Transform* parent = nullptr);

  // First component of type T (or implementing interface T) in all loaded scenes, in scene
  // order then hierarchy order; objects inactive in the hierarchy only when asked. Objects
  // being destroyed are skipped.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  // Moves on whenever an object comes or goes, or its activity, enabled state or layer
  // changes: systems that mirror the scene can tell that nothing of the kind happened since
  // they last looked (transform changes have their own clock, Transform::Clock()).
  static std::uint64_t StructureEpoch() { return s_structureEpoch; }
  static void TouchStructure() { ++s_structureEpoch; }

  std::uint32_t handleSlot() const { return m_slot; }
  std::uint32_t handleGeneration() const { return m_generation; }

 protected:
  // The object-kind-specific part of Destroy / DestroyImmediate.
  virtual void DestroyRequested(bool immediate);
  void MarkDestroying() {
    m_destroying = true;
    TouchStructure();
  }
  friend struct Lifecycle;

 private:
  std::string m_name;
  int m_instanceId = 0;
  std::uint32_t m_slot = 0;
  std::uint32_t m_generation = 0;
  bool m_destroying = false;
  static inline std::uint64_t s_structureEpoch = 0;
};

// Free-function spellings, for code outside behaviours.
inline void Destroy(Object* obj) { Object::Destroy(obj); }
inline void Destroy(Object* obj, float delaySeconds) { Object::Destroy(obj, delaySeconds); }
inline void DestroyImmediate(Object* obj) { Object::DestroyImmediate(obj); }
inline void DontDestroyOnLoad(Object* obj) { Object::DontDestroyOnLoad(obj); }

}  // namespace engine
