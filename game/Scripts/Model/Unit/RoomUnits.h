#pragma once
// The seven room units, named exactly like their room scenes. The lists and fields they add are
// filled by the rooms' set-ups and props.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Model/Unit/NuboUnit.h"
#include "engine/core/Ref.h"

namespace Rindle::Other {
class ArtClassStain;
}
namespace Rindle::Component {
// Filled in by the object kinds of the rooms' props.
class MusicINSTComponent;
}  // namespace Rindle::Component
namespace Rindle::Component::Container {
class PointContainer;
class CommonContainer;
}  // namespace Rindle::Component::Container

namespace Rindle::Manager {
class SoundItem;
}

namespace Rindle::Unit {

using SoundItemRef = std::shared_ptr<Manager::SoundItem>;

class PlayGround : public NuboUnit {
 public:
  static constexpr const char* ClassName = "PlayGround";
  using NuboUnit::NuboUnit;
  void PlayBGM() override;
};

class Restaurant : public NuboUnit {
 public:
  static constexpr const char* ClassName = "Restaurant";
  using NuboUnit::NuboUnit;
  void PlayBGM() override;
};

class ArtClassRoom : public NuboUnit {
 public:
  static constexpr const char* ClassName = "ArtClassRoom";
  explicit ArtClassRoom(Model::SceneModel* model) : NuboUnit(model) {}
  void PlayBGM() override;
  // The stains of the visit, in the order they were built; each stain takes itself out when it
  // ends.
  std::vector<std::weak_ptr<Other::ArtClassStain>> allStain;
  engine::Ref<Component::Container::PointContainer> secretContainer1;
  engine::Ref<Component::Container::PointContainer> secretContainer2;
};

class MusicRoom : public NuboUnit {
 public:
  static constexpr const char* ClassName = "MusicRoom";
  using NuboUnit::NuboUnit;
  // No override: the music room has no background music.
  engine::Ref<Component::MusicINSTComponent> piano;
  SoundItemRef drumKitSound;
};

class ClassRoom : public NuboUnit {
 public:
  static constexpr const char* ClassName = "ClassRoom";
  explicit ClassRoom(Model::SceneModel* model) : NuboUnit(model) {}
  void PlayBGM() override;
  std::vector<engine::Ref<Component::Container::CommonContainer>> boxContainers;
  SoundItemRef projectorSound;
};

class Laboratory : public NuboUnit {
 public:
  static constexpr const char* ClassName = "Laboratory";
  using NuboUnit::NuboUnit;
  void PlayBGM() override;
};

class OfficeRoom : public NuboUnit {
 public:
  static constexpr const char* ClassName = "OfficeRoom";
  using NuboUnit::NuboUnit;
  void PlayBGM() override;
};

// Registers the seven classes under "Rindle.Unit." + room; safe to call more than once.
void RegisterRoomUnits();

}  // namespace Rindle::Unit
