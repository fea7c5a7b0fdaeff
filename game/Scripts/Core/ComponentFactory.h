#pragma once
// Makes the room objects that appear during play (printed sheets, cups from a stack, fruits, sewn
// toys) from a few templates loaded at start-up, and brings back an object that was used up to
// make a clone. Every made object gets an instanceId "Clone_<id>_…" from a counter stored under
// "ComponentFactoryCounter", so ids are never reused, also across restarts, and is registered in
// the entered room's tables so that it is saved with the room.
//
// Callers ask for an item of a kind and build with their arguments (std::any values):
//   Paper  [BaseComponent* parent, engine::Vector3 local position, std::string sprite path]
//   Cup    []
//   Flower [std::string plant name, BaseComponent* soil, FruitsInfo fruit]
//   Toy    [BaseComponent* parent, engine::Vector3 local position, std::string sprite name,
//           std::string JSON of the used-up object]
//   NoClone [std::string JSON of the record to bring back, std::string entered room name]
#include <any>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Core/Singleton.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Core {

enum class CloneType : int32_t { Paper = 0, Cup = 1, Flower = 2, Toy = 3, NoClone = 4, Photo = 5 };

using Parms = std::vector<std::any>;

class IComponentItem {
 public:
  virtual ~IComponentItem() = default;
  virtual void BuildComponent(const Parms& parms) = 0;
  virtual void Destroy() = 0;
  virtual Component::BaseComponent* CptClone() const = 0;
};

class AbsComponentItem : public IComponentItem {
 public:
  // Takes the next id and stores the counter.
  explicit AbsComponentItem(std::shared_ptr<engine::GameObject> tmpl);
  void Destroy() override;
  Component::BaseComponent* CptClone() const override { return m_clone.get(); }

  static inline uint32_t Counter = 0;
  uint32_t id = 0;
  std::shared_ptr<engine::GameObject> template_;

 protected:
  // A live copy of the template with the template's record read in; null (logged) when there is
  // no template or it makes no room object.
  Component::BaseComponent* Make(const char* kind);
  // The made object joins the entered room's tables under its instanceId.
  static void Register(Component::BaseComponent* clone);
  // Places the object by the drop search 0.1 s after its pictures have arrived.
  void SortWhenLoaded(Component::BaseComponent* clone);
  engine::Ref<Component::BaseComponent> m_clone;
};

class Paper : public AbsComponentItem {
 public:
  using AbsComponentItem::AbsComponentItem;
  void BuildComponent(const Parms& parms) override;
};

class Cup : public AbsComponentItem {
 public:
  using AbsComponentItem::AbsComponentItem;
  void BuildComponent(const Parms& parms) override;
};

class Flower : public AbsComponentItem {
 public:
  using AbsComponentItem::AbsComponentItem;
  void BuildComponent(const Parms& parms) override;
};

class Toy : public AbsComponentItem {
 public:
  using AbsComponentItem::AbsComponentItem;
  void BuildComponent(const Parms& parms) override;
};

// Never made by the factory (it answers Photo with a NoClone); kept for the photo kind.
class Photo : public AbsComponentItem {
 public:
  using AbsComponentItem::AbsComponentItem;
  void BuildComponent(const Parms& parms) override;
};

class NoClone : public AbsComponentItem {
 public:
  NoClone() : AbsComponentItem(nullptr) {}
  void BuildComponent(const Parms& parms) override;
  void Destroy() override;

  std::string abPath, instanceId, firstScene;
};

class ComponentFactory : public Singleton<ComponentFactory> {
 public:
  std::map<CloneType, std::shared_ptr<engine::GameObject>> allTemplates;
  static constexpr std::array<const char*, 6> Paths{"Common/打印机纸张", "Common/办公室杯子", "Common/打印机纸张",
                                                    "Common/打印机纸张", nullptr, "Common/打印机纸张"};
  static constexpr const char* COUNTER_KEY = "ComponentFactoryCounter";

  void Init() override;
  // A new item of the kind (its id taken), or null for a value that is no kind.
  std::shared_ptr<IComponentItem> BuildComponent(CloneType type);

  // Reads the stored counter. A stored value that is no number is replaced by one above every
  // clone id in the stored rooms and characters.
  static void ReadCounter();
  // The highest id of "Clone_<id>_" in the stored rooms' and characters' records, or none.
  static std::optional<uint32_t> HighestStoredCloneId();
};

}  // namespace Rindle::Core
