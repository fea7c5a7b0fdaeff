#pragma once
// The target object of a listener: its identity (compared by reference) and its text form, which
// reads "null" once the object is gone. Plain objects are taken to live as long as they are
// listened to, unless they carry a liveness token (NuboTrackable) or are held by shared_ptr.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "Scripts/Core/NuboTrackable.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Rindle {

class NuboTarget {
 public:
  // No target, as for a static method: such listeners are dropped at the first raise.
  NuboTarget() = default;

  // A plain object that outlives its listeners.
  static NuboTarget Plain(const void* object, std::string text = "object") {
    NuboTarget t;
    t.m_identity = object;
    t.m_kind = object ? Kind::Plain : Kind::None;
    t.m_text = std::move(text);
    t.m_textNullLike = TextIsNullLike(t.m_text);
    return t;
  }
  // An object whose liveness is known through a weak reference.
  static NuboTarget Weak(const void* object, uint64_t serial, std::weak_ptr<const void> life, std::string text) {
    NuboTarget t;
    t.m_identity = object;
    t.m_serial = serial;
    t.m_kind = object ? Kind::Weak : Kind::None;
    t.m_life = std::move(life);
    t.m_text = std::move(text);
    t.m_textNullLike = TextIsNullLike(t.m_text);
    return t;
  }
  // An object that tells its own text form (for instance an engine object that prints "null"
  // after destruction). `serial` tells apart objects that reuse an address.
  static NuboTarget Custom(const void* object, uint64_t serial, std::function<std::string()> textForm) {
    NuboTarget t;
    t.m_identity = object;
    t.m_serial = serial;
    t.m_kind = object ? Kind::Custom : Kind::None;
    t.m_textForm = std::move(textForm);
    return t;
  }

  // A scene object or component: gone once the engine has freed it (its handle reads null).
  static NuboTarget Engine(engine::Object* object) {
    NuboTarget t;
    if (!object) return t;
    t.m_identity = object;
    t.m_serial = static_cast<uint64_t>(static_cast<uint32_t>(object->GetInstanceID()));
    t.m_kind = Kind::Engine;
    t.m_ref = engine::Ref<engine::Object>(object);
    return t;
  }

  bool HasTarget() const { return m_kind != Kind::None; }
  // The target's text form; "null" once it is gone, empty for no target.
  std::string ToString() const;
  // No target, or a text form that is null-like.
  bool IsDead() const;

  // Reference identity; two empty targets match.
  bool SameAs(const NuboTarget& o) const {
    if (!HasTarget() || !o.HasTarget()) return !HasTarget() && !o.HasTarget();
    return m_identity == o.m_identity && m_serial == o.m_serial;
  }
  const void* identity() const { return m_identity; }

 private:
  enum class Kind { None, Plain, Weak, Custom, Engine };
  static bool TextIsNullLike(const std::string& text);
  Kind m_kind = Kind::None;
  const void* m_identity = nullptr;
  uint64_t m_serial = 0;
  std::weak_ptr<const void> m_life;
  std::string m_text;
  bool m_textNullLike = false;  // a fixed text form is tested once, not at every raise
  std::function<std::string()> m_textForm;
  engine::Ref<engine::Object> m_ref;
};

// How an object pointer becomes a listener target: engine objects (also through an interface
// they implement) by handle, tracked plain objects by their token, others as plain objects.
template <class T> NuboTarget MakeNuboTarget(T* object) {
  if (object == nullptr) return {};
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    return NuboTarget::Engine(const_cast<engine::Object*>(static_cast<const engine::Object*>(object)));
  } else if constexpr (std::is_polymorphic_v<T> && !std::is_base_of_v<NuboTrackable, T>) {
    // An interface that an engine object implements.
    if (auto* o = dynamic_cast<const engine::Object*>(object)) return NuboTarget::Engine(const_cast<engine::Object*>(o));
    return NuboTarget::Plain(dynamic_cast<const void*>(object), typeid(T).name());
  } else if constexpr (std::is_base_of_v<NuboTrackable, T>) {
    const NuboTrackable* tr = object;
    return NuboTarget::Weak(static_cast<const void*>(object), tr->LifeSerial(), tr->LifeToken(), typeid(T).name());
  } else {
    return NuboTarget::Plain(static_cast<const void*>(object), typeid(T).name());
  }
}
template <class T> NuboTarget MakeNuboTarget(const engine::Ref<T>& object) {
  return MakeNuboTarget(object.get());
}
template <class T> NuboTarget MakeNuboTarget(const std::shared_ptr<T>& object) {
  if (!object) return {};
  return NuboTarget::Weak(static_cast<const void*>(object.get()), 0, std::weak_ptr<const void>(object), typeid(T).name());
}
inline NuboTarget MakeNuboTarget(std::nullptr_t) { return {}; }
inline NuboTarget MakeNuboTarget(NuboTarget t) { return t; }

}  // namespace Rindle
