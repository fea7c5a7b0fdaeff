/*
 * Supplies the default behaviour behind the character services, mostly by forwarding to the
 * drag-and-drop steps and to the sound and effect managers. Callers reach it through Get, which
 * prefers an installed object over the built-in one, so a derived class can replace single steps.
 * Calls with a null object, or while a manager is absent, do nothing, which lets hands and heads
 * call in without checking first.
 */
#include "Scripts/Component/Character/CharacterSeam.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Component/DragDrop.h"
#include "Scripts/Manager/EffectManager.h"
#include "Scripts/Manager/LoadingManager.h"
#include "Scripts/Manager/SceneModelManager.h"
#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Model/SceneModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component::Character::Seam {

using Model::ComponentType;

// ---- services --------------------------------------------------------------------------------

namespace {
// The one shared slot that Get reads and Install writes. As a function-local static it is built on
// first use, so start-up order between source files does not matter.
std::shared_ptr<CharacterServices>& Slot() {
  static std::shared_ptr<CharacterServices> s;
  return s;
}

}  // namespace

// Returns a reference into the slot's object. Fetch it again after an Install, since replacing the
// slot can destroy the object an older reference points to.
CharacterServices& CharacterServices::Get() {
  static CharacterServices defaults;
  return Slot() ? *Slot() : defaults;
}

void CharacterServices::Install(std::shared_ptr<CharacterServices> services) { Slot() = std::move(services); }

void CharacterServices::PlaySound(const std::string& name) {
  if (auto* sm = Manager::SoundManager::Instance()) sm->Play(name);
}

void CharacterServices::PlayRandomClickSound() {
  if (auto* sm = Manager::SoundManager::Instance()) sm->PlayRandomClickSound();
}

void CharacterServices::ShowEffect(const std::string& name, engine::Vector3 position) {
  if (auto* em = Manager::EffectManager::Instance()) em->ShowEffect(name, position);
}

void CharacterServices::ShowEffect(const std::string& name, engine::Transform* target) {
  if (auto* em = Manager::EffectManager::Instance()) em->ShowEffect(name, target);
}

void CharacterServices::DataMoveToHand(BaseComponent* object, BaseComponent* hand) {
  if (object) DragDrop::DataMoveToHand(*object, hand);
}
void CharacterServices::DataMoveToHead(BaseComponent* object, BaseComponent* head) {
  if (object) DragDrop::DataMoveToHead(*object, head);
}
void CharacterServices::DataMoveToHuman(BaseComponent* object, BaseComponent* character) {
  if (object) DragDrop::DataMoveToHuman(*object, character);
}

// The object is passed twice: as the thing to move and as the second argument of the record move.
void CharacterServices::DataToScene(BaseComponent* object) {
  if (object) DragDrop::DataToScene(*object, object);
}

void CharacterServices::RemoveQuote(BaseComponent* object) {
  if (object) DragDrop::RemoveQuote(*object);
}

void CharacterServices::Sorting(BaseComponent* object) {
  if (object) DragDrop::Sorting(*object);
}

void CharacterServices::BaseTouchMove(BaseComponent* object, Manager::VTouchInfo* info) {
  if (object) DragDrop::Base_TouchMove_Check(*object, info);
}

void CharacterServices::BaseTouchUp(BaseComponent* object) {
  if (object) DragDrop::Base_TouchUp(*object);
}

void CharacterServices::BaseSorting(BaseComponent* object) {
  if (object) DragDrop::Base_Sorting(*object);
}

// The cast also covers null: a null pointer or an object that is no container gives a null box,
// and nothing is released.
void CharacterServices::ContainerComeOut(BaseComponent* container, const std::string& instanceId) {
  if (auto* box = dynamic_cast<Container::IContainer*>(container)) box->ComeOut(instanceId);
}

void CharacterServices::SetParent(BaseComponent* object, BaseComponent* parent) {
  if (object) DragDrop::SetParent(*object, parent);
}

bool CharacterServices::InTransition() {
  // Asked without creating the loading manager: no manager, no transition.
  auto* loading = engine::Object::FindObjectOfType<Manager::LoadingManager>();
  return loading && loading->CurLoadState() != Manager::LoadingManager::LoadState::None;
}

// The integer range leaves out its upper bound, so (0, 2) yields 0 or 1.
int CharacterServices::RandomHalf() { return engine::Random::Range(0, 2); }

}  // namespace Rindle::Component::Character::Seam
