/*
 * Runs an animal that can be dragged, fed and given drinks, and plays the armature animations
 * named in its record. Init looks up the armature and the mouth, and GetData reads the names and
 * starts the default animation. Eat and Drink measure from the mouth; they use up the offer and
 * return true, or return false and leave it untouched.
 */
#include "Scripts/Component/Animals/AnimalsComponent.h"

#include <cmath>

#include "Scripts/Component/CupComponent.h"
#include "Scripts/Component/FoodComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/EffectEvent.h"
#include "Scripts/Core/NuboConsole.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Tools/Expand/MyTools.h"
#include "engine/animation/Armature.h"
#include "engine/animation/ArmatureComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Rindle::Component::Animals {

using Model::RecordJson::ReadBool;
using Model::RecordJson::ReadString;

namespace {
// Depth is left out, so a difference in z does not matter. Offsets of 0.3 and 0.4 give 0.5, which
// is near enough to eat; exactly 1 is already too far.
float DistanceXY(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void AnimalsComponent::Init() {
  BaseComponent::Init();
  DragDrop::Install();
  m_uac = engine::Ref<engine::ArmatureComponent>(GetComponent<engine::ArmatureComponent>());
  engine::Transform* mouth = transform()->Find("mouth");
  m_mouth = engine::Ref<engine::Transform>(mouth ? mouth : transform());
}

// Falls back to the animal's own transform when the reference is empty, for example before Init
// has run.
engine::Transform* AnimalsComponent::Mouth() {
  if (engine::Transform* m = m_mouth.get()) return m;
  return transform();
}

void AnimalsComponent::Play(const std::string& name, int playTimes) {
  // A request that cannot be played is dropped silently, so callers need not check the flag, the
  // name or the armature first.
  if (!useDragonBones || ToolsByTovik::MyTools::IsNull(name)) return;
  engine::ArmatureComponent* uac = m_uac.get();
  // m_uac is empty until Init has filled it, so the component is looked up directly in that case.
  if (!uac) uac = GetComponent<engine::ArmatureComponent>();
  if (!uac || !uac->armature() || !uac->animation().HasAnimation(name)) return;
  uac->animation().Play(name, playTimes);
}

void AnimalsComponent::TouchDown() {
  DragDrop::Base_TouchDown(*this);
  Play(m_happiness, -1);
}

void AnimalsComponent::TouchUp() {
  DragDrop::Base_TouchUp(*this);
  Play(m_default, -1);
}

void AnimalsComponent::SaveData() {
  BaseComponent::SaveData();
  jObject["useDragonBones"] = useDragonBones;
  jObject["m_eat"] = m_eat;
  jObject["m_happiness"] = m_happiness;
  jObject["m_sad"] = m_sad;
  jObject["m_default"] = m_default;
  jObject["m_sleep"] = m_sleep;
}

void AnimalsComponent::GetData() {
  BaseComponent::GetData();
  useDragonBones = ReadBool(jObject, "useDragonBones");
  m_eat = ReadString(jObject, "m_eat");
  m_happiness = ReadString(jObject, "m_happiness");
  m_sad = ReadString(jObject, "m_sad");
  m_default = ReadString(jObject, "m_default");
  m_sleep = ReadString(jObject, "m_sleep");
  NuboConsole::Log(m_default);
  // Has to come after the reads above, since Play depends on useDragonBones and the name just
  // loaded.
  Play(m_default, -1);
}

bool AnimalsComponent::Eat(FoodComponent* food) {
  if (!food) return false;
  const Model::FoodType kind = food->data->foodType;
  if (kind != Model::FoodType::food && kind != Model::FoodType::feed) return false;
  if (DistanceXY(Mouth()->position(), food->transform()->position()) >= MOUTH_DISTANCE) return false;
  // The record is marked before the object is disposed of, and food is not touched after that.
  food->data->use = false;
  DragDrop::Dispose(*food, false);
  Play(m_eat, 1);
  return true;
}

bool AnimalsComponent::Drink(CupComponent* cup) {
  if (!cup) return false;
  if (DistanceXY(Mouth()->position(), cup->transform()->position()) >= MOUTH_DISTANCE) return false;
  // The effect is optional: without a manager the drink still counts.
  if (auto* effects = Manager::EffectManager::Instance())
    effects->ShowEffect(std::string(Event::EffectEvent::CREATOR_OR_DESTORY), Mouth());
  cup->DrinkFinish();
  Play(m_eat, 1);
  return true;
}

// The mouth child may lie elsewhere, so an offer made at this point can still be refused by Eat or
// Drink.
engine::Vector3 AnimalsComponent::GetMouth() { return transform()->position(); }

}  // namespace Rindle::Component::Animals
