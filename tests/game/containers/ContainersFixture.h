#pragma once
// The objects' world of tests/game/objects with services that also hand out sound items (so
// that stopping a kept sound can be seen), and helpers for universal containers.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Component/Container/Universal/UniversalContainer.h"
#include "Scripts/Manager/SoundItem.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "game/objects/ObjectsFixture.h"

namespace containers_test {

using objects_test::Thing;
using Rindle::Component::BaseComponent;
using Rindle::Component::Container::Universal::UniversalContainer;
using Rindle::Core::ConditionsType;
using Rindle::Core::InEffectType;
using Rindle::Core::OutEffectType;
using Rindle::Model::ComponentType;

class SoundServices : public objects_test::RecordingServices {
 public:
  std::shared_ptr<Rindle::Manager::SoundItem> PlaySoundItem(const std::string& name) override {
    sounds.push_back(name);
    if (!holder) holder = engine::GameObject::Create("sound holder");
    auto item = std::make_shared<Rindle::Manager::SoundItem>(holder->transform());
    kept.push_back(item);
    return item;
  }
  void StopSound(const std::shared_ptr<Rindle::Manager::SoundItem>& item) override {
    if (item) stopped.push_back(item.get());
  }
  engine::GameObject* holder = nullptr;
  std::vector<std::shared_ptr<Rindle::Manager::SoundItem>> kept;
  std::vector<Rindle::Manager::SoundItem*> stopped;
};

class ContainersTest : public objects_test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // Pictures load through the render module's loaders.
    engine::InstallRenderModule();
    sounds = std::make_shared<SoundServices>();
    sounds->room = room.get();
    sounds->rooms = {room.get()};
    services = sounds;
    Rindle::Component::ObjectServices::Install(sounds);
  }

  // A universal container with its record's lists; built (Init) by the next frame.
  UniversalContainer* Universal(const std::string& id, engine::Vector3 at, engine::Vector2 size,
                                std::vector<ConditionsType> conditions, std::vector<InEffectType> in = {},
                                std::vector<OutEffectType> out = {}) {
    auto* u = Box<UniversalContainer>(id, at, size);
    u->conditions = std::move(conditions);
    u->inEffects = std::move(in);
    u->outEffects = std::move(out);
    return u;
  }

  std::shared_ptr<SoundServices> sounds;
};

}  // namespace containers_test
