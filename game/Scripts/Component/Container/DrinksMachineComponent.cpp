/*
 * Fills cups in two ways: a cup set down is filled when the stream animation ends, and a carried
 * cup is filled at once when its CATCH_WATER event finds it near the catch point. Both ways take
 * the picture from DrinkOf, which relies on the path list and the sprite list sharing one index,
 * the cup's number. LoadAssets builds these lists, and Init must have run before a carried cup can
 * be heard. Delayed callbacks hold a Ref and check it, because the machine may be gone when they
 * run.
 */
#include "Scripts/Component/Container/DrinksMachineComponent.h"

#include <cmath>

#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/EventConst.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Model/RoomServices.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Component::Container {

namespace {
// Bind and UnBind each build their handler here, so both describe the same object and method pair
// and the removal can match the registration.
Core::EventObjectHandler RunWaterHandler(DrinksMachineComponent* machine) {
  return Core::EventObjectHandler(machine, &DrinksMachineComponent::RunWater);
}
}  // namespace

void DrinksMachineComponent::Init() {
  if (auto* drink = transform()->Find("drink"))
    _renderer = engine::Ref<engine::SpriteRenderer>(drink->gameObject()->GetComponent<engine::SpriteRenderer>());
  engine::Transform* catchTf = transform()->Find("CatchPoint");
  // Without a "CatchPoint" child the distance is measured from the machine's own position.
  catchPoint = engine::Ref<engine::Transform>(catchTf ? catchTf : transform());
  CollapseStream();
  ContainerComponent::Init();
  particle = engine::Ref<engine::ParticleSystem>(gameObject()->GetComponentInChildren<engine::ParticleSystem>());
  if (auto* p = particle.get()) {
    // The particles take their colour here, so waterColor has to be loaded before Init; this class
    // does not pass a later change on to them.
    p->main().startColor = waterColor;
    p->Stop();
  }
  Core::GlobalEventSystem::Bind(Event::EventConst::CATCH_WATER, RunWaterHandler(this));
}

void DrinksMachineComponent::RemoveEvent() {
  ContainerComponent::RemoveEvent();
  Core::GlobalEventSystem::UnBind(Event::EventConst::CATCH_WATER, RunWaterHandler(this));
  // Stops the pending particle timer along with the event binding.
  timer.Kill();
}

void DrinksMachineComponent::CollapseStream() {
  // Only the height goes to zero, so the tween in ComeIn can grow the stream back by scaling y
  // alone.
  if (auto* r = Renderer()) r->transform()->SetLocalScale({1, 0, 1});
}

// Loads the stream's picture and the drink pictures. Only the drink pictures count towards
// loadedCompleted; the stream's picture may arrive later.
void DrinksMachineComponent::LoadAssets() {
  auto& services = Seam::RoomServices::Get();
  engine::Ref<DrinksMachineComponent> self(this);
  if (!ToolsByTovik::MyTools::IsNull(sprite_abPath)) {
    services.LoadSprite(sprite_abPath, [self](std::shared_ptr<engine::Sprite> sprite) {
      if (DrinksMachineComponent* me = self.get())
        if (auto* r = me->Renderer()) r->SetSprite(std::move(sprite));
    });
  }
  std::vector<std::string> paths = data->spritesAbPath ? *data->spritesAbPath : std::vector<std::string>{};
  SetLoadAbNames(paths);
  // One slot per path, blank ones included, keeps the index equal to the cup's number. For paths
  // "a", blank, "c" there are three slots, pending is 2 and slot 1 stays null.
  sprites.assign(paths.size(), nullptr);
  auto pending = std::make_shared<size_t>(0);
  // The count is finished before any load starts. If it grew during the loading loop, a callback
  // that answered at once could bring it to zero after the first picture.
  for (const std::string& p : paths)
    if (!ToolsByTovik::MyTools::IsNull(p)) ++*pending;
  // With nothing to load no callback would ever come, so completion is announced directly.
  if (*pending == 0) {
    loadedCompleted.Invoke();
    return;
  }
  for (size_t i = 0; i < paths.size(); ++i) {
    if (ToolsByTovik::MyTools::IsNull(paths[i])) continue;
    services.LoadSprite(paths[i], [self, i, pending](std::shared_ptr<engine::Sprite> sprite) {
      DrinksMachineComponent* me = self.get();
      if (!me) return;
      if (i < me->sprites.size()) me->sprites[i] = std::move(sprite);
      if (--*pending == 0) me->loadedCompleted.Invoke();
    });
  }
}

void DrinksMachineComponent::UnLoadAssets() {
  // While hasQuote is set the pictures stay loaded.
  if (hasQuote) return;
  if (auto names = LoadAbNames())
    for (const std::string& n : *names)
      if (!ToolsByTovik::MyTools::IsNull(n)) Seam::RoomServices::Get().Release(n);
}

// The negative test comes before the casts to size_t, which would turn -1 into a huge index. With
// three paths, cup number 3 gives an empty pair, as does a picture that has not loaded yet.
std::pair<std::shared_ptr<engine::Sprite>, std::string> DrinksMachineComponent::DrinkOf(int cupType) const {
  auto names = LoadAbNames();
  if (!names || cupType < 0 || static_cast<size_t>(cupType) >= names->size() ||
      static_cast<size_t>(cupType) >= sprites.size() || !sprites[static_cast<size_t>(cupType)])
    return {nullptr, std::string()};
  return {sprites[static_cast<size_t>(cupType)], (*names)[static_cast<size_t>(cupType)]};
}

// A payload that is absent or not a cup, a closed tap and a full cup all end the call without
// effect.
void DrinksMachineComponent::RunWater(Core::BaseEvent& e) {
  BaseComponent* const* payload = e.ParameterAs<BaseComponent*>();
  auto* cup = payload ? dynamic_cast<CupComponent*>(*payload) : nullptr;
  if (!cup || !switchState || cup->isFull) return;
  engine::Vector3 a = catchPoint ? catchPoint->position() : transform()->position();
  engine::Vector3 b = cup->transform()->position();
  // Depth is ignored, and the limit itself is outside: a cup 0.5 to the side is refused, while one
  // at (0.3, 0.3) is about 0.42 away and fills.
  if (std::hypot(a.x - b.x, a.y - b.y) >= CatchDistance) return;
  auto [sprite, path] = DrinkOf(static_cast<int>(cup->cupType));
  cup->PourFull(sprite, path, waterColor);
  if (!ToolsByTovik::MyTools::IsNull(soundName)) ObjectServices::Get().PlaySound(soundName);
}

bool DrinksMachineComponent::CanComeIn(BaseComponent* cpt) {
  if (!cpt || cpt->data->componetType != Model::ComponentType::Cup) return false;
  bool inRange = InRange(cpt);
  // One live child is enough to block another cup. The tap's switch plays no part here, so a cup
  // can be set down while it is off.
  bool empty = LiveChildren().empty();
  NuboConsole::Log(std::string("InRange(cup)") + (inRange ? "True" : "False") + "0children.Count<1" +
                   (empty ? "True" : "False"));
  return inRange && empty;
}

void DrinksMachineComponent::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  engine::Vector3 p = PlacePoint();
  // The target is in the machine's local space, and subtracting the cup's place point puts that
  // point, not the pivot, on the spot. With p.y at 1 and a cup place point of -0.3, the pivot goes
  // to 1.3.
  cpt->SetMoveTween(engine::DOLocalMove(cpt->transform(), {p.x, p.y - cpt->PlacePoint().y, 0}, MoveTime));
  DragDrop::SetParent(*cpt, this);
  auto* cup = dynamic_cast<CupComponent*>(cpt);
  if (cup && !cup->isFull) {
    // A timer left from an earlier filling would otherwise stop the new particles too soon.
    timer.Kill();
    engine::Ref<DrinksMachineComponent> self(this);
    timer = ToolsByTovik::Timer::Timer::Creator(ParticleTime, nullptr).SetCallBack([self] {
      if (DrinksMachineComponent* me = self.get())
        if (auto* ps = me->particle.get()) ps->Stop();
    });
    if (auto* ps = particle.get()) ps->Play();
    if (auto* r = Renderer()) {
      // The stream picture shows only when there are no particles. Its tween is started in both
      // cases, because its completion fills the cup after 0.5 seconds.
      r->gameObject()->SetActive(!particle);
      engine::Ref<CupComponent> filled(cup);
      engine::DOScaleY(r->transform(), 1, StreamTime).OnComplete([self, filled] {
        DrinksMachineComponent* me = self.get();
        if (!me) return;
        if (CupComponent* c = filled.get()) {
          auto [sprite, path] = me->DrinkOf(static_cast<int>(c->cupType));
          c->PourFull(sprite, path, me->waterColor);
        }
        me->CollapseStream();
      });
    }
  }
  ContainerComponent::ComeIn(cpt);
}

void DrinksMachineComponent::SaveData() {
  ContainerComponent::SaveData();
  // An empty path is written as a JSON null instead of an empty string.
  jObject["sprite_abPath"] = sprite_abPath.empty() ? Model::JObject(nullptr) : Model::JObject(sprite_abPath);
  jObject["switchState"] = switchState;
  jObject["dcsn"] = soundName;
  jObject["ucr"] = Model::RecordJson::Float(waterColor.r);
  jObject["ucg"] = Model::RecordJson::Float(waterColor.g);
  jObject["ucb"] = Model::RecordJson::Float(waterColor.b);
  jObject["uca"] = Model::RecordJson::Float(waterColor.a);
}

void DrinksMachineComponent::GetData() {
  ContainerComponent::GetData();
  sprite_abPath = Model::RecordJson::ReadString(jObject, "sprite_abPath");
  switchState = Model::RecordJson::ReadBool(jObject, "switchState", false);
  soundName = Model::RecordJson::ReadString(jObject, "dcsn");
  waterColor = {Model::RecordJson::ReadFloat(jObject, "ucr"), Model::RecordJson::ReadFloat(jObject, "ucg"),
                Model::RecordJson::ReadFloat(jObject, "ucb"), Model::RecordJson::ReadFloat(jObject, "uca")};
}

}  // namespace Rindle::Component::Container
