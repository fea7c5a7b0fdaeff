#pragma once
// engine::Ref<T>: a generational handle to an Object (or to an interface an Object implements).
//
//   Ref<GameObject> target = go;
//   ...next frame...
//   if (target) target->SetActive(false);   // false once `go` has been freed
//
// A Ref never keeps its object alive. It reads as null once the object is freed: at the end of
// the frame for Destroy, at once for DestroyImmediate. A freed slot may hold a new object later;
// the generation stored in the Ref keeps the old handle null (it never revives).
// Going through a null Ref with -> or * throws MissingReferenceException.
#include <cstddef>
#include <functional>
#include <ostream>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
template <class T>
Object* AsObject(T* p) {
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
  } else {
    return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
  }
}
[[noreturn]] void ThrowMissingReference();
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null like a pointer
  Ref(T* p) { Reset(p); }  // NOLINT: handles are made from pointers implicitly
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) {  // NOLINT
    Reset(other.get());
  }

  // The object, or nullptr when it has been freed (or the handle is empty).
  T* get() const {
    if (!m_ptr) return nullptr;
    const auto& slots = detail::ObjectSlots();
    if (m_slot >= slots.size() || slots[m_slot].generation != m_generation) return nullptr;
    return m_ptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) detail::ThrowMissingReference();
    return p;
  }
  T& operator*() const { return *operator->(); }

  template <class U>
  friend class Ref;

  void Reset(T* p = nullptr) {
    m_ptr = p;
    Object* o = detail::AsObject(p);
    if (!o) {
      m_ptr = nullptr;
      m_slot = 0;
      m_generation = 0;
      return;
    }
    m_slot = o->handleSlot();
    m_generation = o->handleGeneration();
  }

  std::uint32_t slot() const { return m_slot; }
  std::uint32_t generation() const { return m_generation; }

 private:
  T* m_ptr = nullptr;
  std::uint32_t m_slot = 0;
  std::uint32_t m_generation = 0;
};

// Two handles are equal when they were made from the same object (or are both empty); this
// holds after the object dies, so a Ref works as a map key. Compare with nullptr to ask whether
// the object is still there.
template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.slot() == b.slot() && a.generation() == b.generation();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}
template <class T, class U>
  requires std::is_convertible_v<U*, T*> || std::is_convertible_v<T*, U*>
bool operator==(const Ref<T>& a, U* b) {
  return detail::AsObject(a.get()) == detail::AsObject(b);
}

// Prints the object's name, or "null" once it is gone.
template <class T>
std::ostream& operator<<(std::ostream& os, const Ref<T>& r) {
  if (T* p = r.get()) {
    if (Object* o = detail::AsObject(p)) return os << o->ToString();
  }
  return os << "null";
}

template <class T>
Ref<T> MakeRef(T* p) {
  return Ref<T>(p);
}

// Destroy through a handle (a dead handle is ignored).
template <class T>
void Destroy(const Ref<T>& r) {
  Object::Destroy(detail::AsObject(r.get()));
}
template <class T>
void DestroyImmediate(const Ref<T>& r) {
  Object::DestroyImmediate(detail::AsObject(r.get()));
}

}  // namespace engine

// Hashes by slot and generation, so a handle keeps its bucket after the object dies.
template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& r) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t(r.slot()) << 32) | r.generation());
  }
};
