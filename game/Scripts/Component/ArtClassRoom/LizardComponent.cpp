/*
 * Plays one of four colour animations and changes it on touch or when food comes near. Play is the
 * gate for each change and records the name it played. InitLizardFood hangs a morsel renderer on
 * the announced food and adds four listeners to it, which share one FoodState: touch-down picks a
 * morsel, moving close applies its colour, touch-up readies the next carry, and destruction drops
 * the effect.
 */
#include "Scripts/Component/ArtClassRoom/LizardComponent.h"

#include <cmath>

#include "Scripts/Component/ChangeShapeComponent.h"
#include "Scripts/Core/GlobalEventSystem.h"
#include "Scripts/Manager/SoundManager.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component {

// What one announced food carries between its touches.
struct LizardComponent::FoodState {
  Manager::EffectManager::Info effect;
  // Stays 0 until the first touch, then 2 to 4; it picks the sprite from the food's own list.
  int index = 0;
  engine::Ref<engine::SpriteRenderer> sr;
  // Set once a colour has been taken and cleared on release, so hovering near the chameleon does
  // not replay the sound at each move.
  bool eated = false;
};

// The position in this list is the colour number used by Play and ColourOfMorsel: huang 0, hong 1,
// lv 2, fen 3.
LizardComponent::LizardComponent() : animationNames{"huang", "hong", "lv", "fen"} {}

void LizardComponent::Awake() {
  BaseComponent::Awake();
  Core::GlobalEventSystem::Bind(FoodEvent, Core::EventObjectHandler(this, &LizardComponent::InitLizardFood));
}

void LizardComponent::OnDestroy() {
  Core::GlobalEventSystem::UnBind(FoodEvent, Core::EventObjectHandler(this, &LizardComponent::InitLizardFood));
  BaseComponent::OnDestroy();
}

void LizardComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  uac = engine::Ref<engine::ArmatureComponent>(GetComponent<engine::ArmatureComponent>());
  if (auto* a = uac.get()) {
    if (data->stateName.empty()) {
      a->animation().Play();
    } else {
      a->animation().Play(data->stateName, -1);
    }
  }
}

// A refused colour leaves both the running animation and stateName as they were, so the record
// keeps the last name that really played.
void LizardComponent::Play(int colour) {
  auto* a = uac.get();
  if (!a || colour < 0 || colour >= static_cast<int>(animationNames.size())) return;
  const std::string& name = animationNames[static_cast<size_t>(colour)];
  if (!a->animation().HasAnimation(name)) return;
  a->animation().Play(name, -1);
  data->stateName = name;
}

void LizardComponent::TouchUp() {
  DragDrop::Base_TouchUp(*this);
  // Wraps from 3 to 0, matching the four animation names. The number moves on even if Play refuses
  // it, so the next tap tries the colour after.
  index = (index + 1) % 4;
  Play(index);
}

void LizardComponent::GetData() {
  BaseComponent::GetData();
  data->stateName = Model::RecordJson::ReadString(jObject, "stateName");
}

void LizardComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["stateName"] = data->stateName;
}

// Morsel 4 gives hong, 3 gives fen and 2 gives huang; no morsel gives lv, which is reached by
// tapping alone.
int LizardComponent::ColourOfMorsel(int morsel) {
  switch (morsel) {
    case 4: return 1;
    case 3: return 3;
    case 2: return 0;
    default: return -1;
  }
}

void LizardComponent::InitLizardFood(Core::BaseEvent& evt) {
  BaseComponent* const* param = evt.ParameterAs<BaseComponent*>();
  auto* food = param ? dynamic_cast<ChangeShapeComponent*>(*param) : nullptr;
  lizardFood = engine::Ref<ChangeShapeComponent>(food);
  if (!food) return;
  engine::GameObject* morsel = engine::GameObject::Create("obj", food->transform());
  morsel->transform()->SetLocalPosition({0.025f, -0.109f, 0});
  auto* sr = morsel->AddComponent<engine::SpriteRenderer>();
  sr->SetSortingOrder(1);
  // The group makes the food and its morsel sort as one object, so the morsel's order 1 counts
  // only inside it.
  if (!food->gameObject()->GetComponent<engine::SortingGroup>()) food->gameObject()->AddComponent<engine::SortingGroup>();
  // The listeners outlive this call, so they hold the state jointly through the shared pointer.
  auto state = std::make_shared<FoodState>();
  state->sr = engine::Ref<engine::SpriteRenderer>(sr);
  engine::Ref<BaseComponent> foodRef(food);

  food->onDestory.AddListener(NuboAction<>(this, "LizardComponent.FoodGone", [state] {
    if (state->effect) state->effect->Dispose();
    state->effect.reset();
  }));
  food->onTouchDown.AddListener(NuboAction<Manager::VTouchInfo*>(this, "LizardComponent.FoodTaken", [this, state, foodRef](Manager::VTouchInfo*) {
    BaseComponent* f = foodRef.get();
    if (!f) return;
    // The upper bound is excluded, so this yields 2, 3 or 4.
    state->index = engine::Random::Range(2, 5);
    if (auto* r = state->sr.get())
      if (state->index < static_cast<int>(f->sprites.size())) r->SetSprite(f->sprites[static_cast<size_t>(state->index)]);
    auto* effects = Manager::EffectManager::Instance();
    // The previous effect is closed first, so a second touch without a release between does not
    // leave two on the food.
    effects->Close(state->effect);
    state->effect = effects->ShowEffect(FoodEffect, f->transform(), {0.09f, 0.512f, 0});
    if (state->effect) {
      state->effect->SetOrder(1);
      // Morsels 2, 3 and 4 map to 0, 1 and 2 in the chameleon's own sprites, not the food's.
      const int particle = state->index - 2;
      if (particle >= 0 && particle < static_cast<int>(sprites.size()))
        state->effect->SetSprite(sprites[static_cast<size_t>(particle)]);
    }
  }));
  food->onTouchMove.AddListener(NuboAction<Manager::VTouchInfo*>(this, "LizardComponent.FoodCarried", [this, state, foodRef](Manager::VTouchInfo*) {
    BaseComponent* f = foodRef.get();
    if (!f || state->eated) return;
    engine::Vector3 a = Positon();
    engine::Vector3 b = f->Positon();
    // Depth is ignored and the edge is out of reach: an offset of 0.6 by 0.8 is exactly 1 and does
    // not count.
    if (std::hypot(a.x - b.x, a.y - b.y) >= 1.0f) return;
    const int colour = ColourOfMorsel(state->index);
    if (colour < 0) return;
    // Moving index along makes the next tap go on from the eaten colour: after morsel 4 it is 1,
    // so a tap gives 2.
    index = colour;
    Play(index);
    Manager::SoundManager::Instance()->Play(ColourSound);
    state->eated = true;
  }));
  food->onTouchUp.AddListener(NuboAction<Manager::VTouchInfo*>(this, "LizardComponent.FoodDropped", [state](Manager::VTouchInfo*) {
    state->eated = false;
    // The stopped effect returns to the pool once its particles are gone: the handle goes now.
    if (state->effect) Manager::EffectManager::Instance()->Stop(state->effect);
    state->effect.reset();
  }));
}

}  // namespace Rindle::Component
