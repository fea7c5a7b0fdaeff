#pragma once
// Roads and walkers on a bare world: road objects with edge colliders, walkers with an armature
// that knows "hd" and "zou".
#include <memory>
#include <string>
#include <vector>

#include "CPNS/CPViewsRegistration.h"
#include "Scripts/Manager/SceneFlowRegistration.h"
#include "Scripts/Map/LineArea.h"
#include "Scripts/View/MiniGameS.h"
#include "engine/audio/Audio.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/animation/ArmatureData.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Random.h"
#include "engine/time/TimingModules.h"
#include "game/fixture/WorldFixture.h"

namespace map_test {

using engine::Vector2;
using engine::Vector3;
using Rindle::Map::LineArea;

class MapFixture : public corefw_test::WorldFixture {
 protected:
  // The world of the title, map and start-up scenes: their engine modules (a null drawing device
  // of 1920 x 1080 and the drawing, animation, audio and particle modules), every engine type
  // they name, and the scene flow's, map views' and title's promotion types.
  static constexpr game_test::WorldOptions kScenes{.timing = true, .render = true, .animation = true, .audio = true,
                                                   .particles = true, .physics = true};

  explicit MapFixture(game_test::WorldOptions options = {.timing = true}) : WorldFixture(options) {}
  void SetUp() override {
    WorldFixture::SetUp();
    engine::Random::InitState(1234);
    if (options().render) {
      auto& r = engine::Registry::Default();
      Rindle::Manager::RegisterSceneFlowTypes(r);
      Rindle::View::RegisterMapViewTypes(r);
      CPNS::RegisterCPViewTypes(r);  // the title's promotion and settings
    }
  }
  void TearDown() override {
    roads.clear();  // disposing takes them out of the registries
    WorldFixture::TearDown();
  }

  LineArea* AddRoad(LineArea::LineType type, std::vector<Vector2> pts) {
    auto* go = engine::GameObject::Create("road");
    go->AddComponent<engine::EdgeCollider2D>()->SetPoints(std::move(pts));
    auto& list = type == LineArea::LineType::Horizontal ? LineArea::Horizontals : LineArea::Verticals;
    roads.push_back(std::make_unique<LineArea>(go->transform(), type, static_cast<int>(list.size())));
    return roads.back().get();
  }
  LineArea* H(float y, float x0 = -10, float x1 = 10) { return AddRoad(LineArea::LineType::Horizontal, {{x0, y}, {x1, y}}); }
  LineArea* V(float x, float y0 = -10, float y1 = 10) { return AddRoad(LineArea::LineType::Vertical, {{x, y0}, {x, y1}}); }
  static void ConnectAll() {
    for (LineArea* a : LineArea::AllAreas) a->GetContacts();
  }

  static engine::GameObject* Walker(const std::string& name, Vector3 pos, engine::Transform* parent = nullptr) {
    static std::shared_ptr<engine::ArmatureData> data = engine::ArmatureData::Parse(
        R"({"name":"walker","animations":[{"name":"hd","duration":1,"playTimes":0},)"
        R"({"name":"zou","duration":1,"playTimes":0}]})");
    auto* go = parent ? engine::GameObject::Create(name, parent) : engine::GameObject::Create(name);
    go->transform()->SetLocalPosition(pos);
    go->AddComponent<engine::ArmatureComponent>()->SetArmatureData(data);
    return go;
  }
  static std::string Anim(engine::GameObject* go) {
    return go->GetComponent<engine::ArmatureComponent>()->animation().lastAnimationName();
  }
  static bool Flip(engine::GameObject* go) { return go->GetComponent<engine::ArmatureComponent>()->armature()->flipX(); }

  std::vector<std::unique_ptr<LineArea>> roads;
};

}  // namespace map_test
