#pragma once
// Component types by name, and the field visitor through which authored fields are read from
// scene and template files and copied by Instantiate.
//
// Each module registers its types in one explicit call that main and the tests make:
//   void RegisterCoreTypes(Registry& registry);        // this module
//   void RegisterRenderTypes(Registry& registry);      // e.g. a render module
// A registered type needs a public default constructor.
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// What a reference field offers to a visitor: read the current target, set it from an object
// (the field picks what it needs: the GameObject itself, its Transform, or a component of the
// field's type) or from any Object.
class RefAccess {
 public:
  virtual ~RefAccess() = default;
  virtual Object* Get() const = 0;
  // Returns false when `target` has nothing of the field's type (the field is then cleared).
  virtual bool SetFromGameObject(GameObject* target) = 0;
  virtual bool SetObject(Object* target) = 0;
  virtual void Clear() = 0;
};

// What a list field offers: resize it and visit element i as a nameless field.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t size) = 0;
  virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

// A nested record (a struct with its own VisitFields).
class RecordAccess {
 public:
  virtual ~RecordAccess() = default;
  virtual void Visit(FieldVisitor& visitor) = 0;
};

// A loaded-asset field (shared_ptr<T> to an Object kind Resources can load), authored as its
// resource path.
class AssetAccess {
 public:
  virtual ~AssetAccess() = default;
  virtual std::string Path() const = 0;
  // Loads `path` into the field; false (field cleared) when nothing of the kind is there.
  virtual bool Load(const std::string& path) = 0;
};

template <class T>
concept VisitableRecord = requires(T& t, FieldVisitor& v) { t.VisitFields(v); } &&
                          !std::is_base_of_v<Component, T>;

// Every visitor implements the Visit* set; behaviours call the Field templates.
// Names are the file keys; a nameless field ("") is a list element.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void VisitBool(std::string_view name, bool& value) = 0;
  virtual void VisitInt(std::string_view name, std::int64_t& value) = 0;
  virtual void VisitDouble(std::string_view name, double& value) = 0;
  virtual void VisitString(std::string_view name, std::string& value) = 0;
  virtual void VisitVector2(std::string_view name, Vector2& value) = 0;
  virtual void VisitVector3(std::string_view name, Vector3& value) = 0;
  virtual void VisitColor(std::string_view name, Color& value) = 0;
  virtual void VisitJson(std::string_view name, nlohmann::ordered_json& value) = 0;
  virtual void VisitRef(std::string_view name, RefAccess& ref) = 0;
  virtual void VisitList(std::string_view name, ListAccess& list) = 0;
  virtual void VisitRecord(std::string_view name, RecordAccess& record) = 0;
  virtual void VisitAsset(std::string_view name, AssetAccess& asset) = 0;

  void Field(std::string_view name, bool& v) { VisitBool(name, v); }
  void Field(std::string_view name, std::string& v) { VisitString(name, v); }
  void Field(std::string_view name, Vector2& v) { VisitVector2(name, v); }
  void Field(std::string_view name, Vector3& v) { VisitVector3(name, v); }
  void Field(std::string_view name, Color& v) { VisitColor(name, v); }
  void Field(std::string_view name, nlohmann::ordered_json& v) { VisitJson(name, v); }
  void Field(std::string_view name, float& v) {
    double d = v;
    VisitDouble(name, d);
    if (d > static_cast<double>(std::numeric_limits<float>::max())) {
      v = std::numeric_limits<float>::infinity();
    } else if (d < -static_cast<double>(std::numeric_limits<float>::max())) {
      v = -std::numeric_limits<float>::infinity();
    } else {
      v = static_cast<float>(d);
    }
  }
  void Field(std::string_view name, double& v) { VisitDouble(name, v); }
  // Integers of any width and enums (stored as their number).
  // A value outside T's range is clamped to it (enums: to their underlying type's range).
  template <class T>
    requires((std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>)
  void Field(std::string_view name, T& v) {
    std::int64_t i = static_cast<std::int64_t>(v);
    VisitInt(name, i);
    if constexpr (std::is_enum_v<T>) {
      v = static_cast<T>(ClampTo<std::underlying_type_t<T>>(i));
    } else {
      v = ClampTo<T>(i);
    }
  }
  // Reference to a scene object (GameObject, Transform, a component type or an interface).
  template <class T>
  void Field(std::string_view name, Ref<T>& ref);
  template <class T>
  void Field(std::string_view name, std::vector<T>& list);
  template <class T>
    requires VisitableRecord<T>
  void Field(std::string_view name, T& record);
  template <class T>
    requires std::is_base_of_v<Object, T>
  void Field(std::string_view name, std::shared_ptr<T>& asset);

 private:
  template <class I>
  static I ClampTo(std::int64_t i) {
    if constexpr (std::is_signed_v<I>) {
      if (i < static_cast<std::int64_t>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
      if (i > static_cast<std::int64_t>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    } else {
      if (i < 0) return 0;
      if (static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
        return std::numeric_limits<I>::max();
      }
    }
    return static_cast<I>(i);
  }
};

// The one registry of component types.
class Registry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  // The registry scene loading, templates and GameObject::AddComponent(name) use.
  static Registry& Default();

  // Registers T under `name` (and optional aliases, e.g. a namespaced spelling). The first
  // name registered for a type is its canonical typeName(). Registering a name again replaces
  // its type (logged).
  template <class T>
  void Register(std::string name, std::vector<std::string> aliases = {}) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(std::is_default_constructible_v<T>, "registered types need a default constructor");
    Add(std::move(name), std::move(aliases), std::type_index(typeid(T)),
        []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  }

  // Parameterless methods that authored events may call by name (a button's "onClick" list in a
  // scene file). Registered per type; a derived type does not inherit its base's entries.
  template <class T>
  void RegisterMethod(std::string name, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>);
    m_methods[std::type_index(typeid(T))][std::move(name)] = [method](Component& c) {
      (static_cast<T&>(c).*method)();
    };
  }
  // Runs the method `name` registered for the component's own type; false when there is none.
  bool InvokeMethod(Component& component, std::string_view name) const;
  bool HasMethod(std::type_index type, std::string_view name) const;

  bool Has(std::string_view name) const;
  // A new unattached component, or nullptr for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  Factory FactoryFor(std::string_view name) const;
  // Canonical name of a type, or nullptr.
  const std::string* NameOf(std::type_index type) const;
  std::vector<std::string> Names() const;
  void Clear();

 private:
  void Add(std::string name, std::vector<std::string> aliases, std::type_index type, Factory factory);
  struct Entry {
    std::string canonical;
    Factory factory;
  };
  std::map<std::string, Entry, std::less<>> m_byName;
  std::unordered_map<std::type_index, std::string> m_canonical;
  std::unordered_map<std::type_index, std::map<std::string, std::function<void(Component&)>, std::less<>>> m_methods;
};

// Core types (Transform and RectTransform are built in; nothing more is needed today, but main
// and tests call it like every module's function).
void RegisterCoreTypes(Registry& registry);

// ---- Field templates ----------------------------------------------------------------------

namespace detail {
template <class T>
class RefAccessImpl final : public RefAccess {
 public:
  explicit RefAccessImpl(Ref<T>& ref) : m_ref(ref) {}
  Object* Get() const override { return AsObject(m_ref.get()); }
  bool SetFromGameObject(GameObject* target) override;
  bool SetObject(Object* target) override {
    T* t = target ? dynamic_cast<T*>(target) : nullptr;
    m_ref = t;
    return t != nullptr || target == nullptr;
  }
  void Clear() override { m_ref = nullptr; }

 private:
  Ref<T>& m_ref;
};

template <class T>
class ListAccessImpl final : public ListAccess {
 public:
  explicit ListAccessImpl(std::vector<T>& list) : m_list(list) {}
  std::size_t Size() const override { return m_list.size(); }
  void Resize(std::size_t size) override { m_list.resize(size); }
  void VisitElement(std::size_t index, FieldVisitor& visitor) override { visitor.Field("", m_list[index]); }

 private:
  std::vector<T>& m_list;
};

template <class T>
class RecordAccessImpl final : public RecordAccess {
 public:
  explicit RecordAccessImpl(T& record) : m_record(record) {}
  void Visit(FieldVisitor& visitor) override { m_record.VisitFields(visitor); }

 private:
  T& m_record;
};

// Resource path of a loaded asset, remembered by Resources; empty when unknown.
std::string AssetPathOf(const Object* asset);
std::shared_ptr<Object> LoadAssetForField(const std::string& path, std::type_index type);

template <class T>
class AssetAccessImpl final : public AssetAccess {
 public:
  explicit AssetAccessImpl(std::shared_ptr<T>& asset) : m_asset(asset) {}
  std::string Path() const override { return AssetPathOf(m_asset.get()); }
  bool Load(const std::string& path) override {
    m_asset = std::dynamic_pointer_cast<T>(LoadAssetForField(path, std::type_index(typeid(T))));
    return m_asset != nullptr;
  }

 private:
  std::shared_ptr<T>& m_asset;
};
}  // namespace detail

template <class T>
bool detail::RefAccessImpl<T>::SetFromGameObject(GameObject* target) {
  if (!target) {
    m_ref = nullptr;
    return true;
  }
  if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
    m_ref = target;
  } else {
    m_ref = target->GetComponent<T>();
  }
  return static_cast<bool>(m_ref);
}

template <class T>
void FieldVisitor::Field(std::string_view name, Ref<T>& ref) {
  detail::RefAccessImpl<T> access(ref);
  VisitRef(name, access);
}

template <class T>
void FieldVisitor::Field(std::string_view name, std::vector<T>& list) {
  static_assert(!std::is_same_v<T, bool>, "use std::vector<int> or std::vector<char> for flags");
  detail::ListAccessImpl<T> access(list);
  VisitList(name, access);
}

template <class T>
  requires VisitableRecord<T>
void FieldVisitor::Field(std::string_view name, T& record) {
  detail::RecordAccessImpl<T> access(record);
  VisitRecord(name, access);
}

template <class T>
  requires std::is_base_of_v<Object, T>
void FieldVisitor::Field(std::string_view name, std::shared_ptr<T>& asset) {
  detail::AssetAccessImpl<T> access(asset);
  VisitAsset(name, access);
}

}  // namespace engine
