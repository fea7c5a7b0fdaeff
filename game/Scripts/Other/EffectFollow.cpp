/*
 * Ties a list of particle effects to one object's touch events: Wire subscribes to press and
 * release, AddEffect shows an effect under the object and leaves it stopped, and Held switches the
 * whole list on or off. An effect stays in `effects` until RemoveEffect takes it out and disposes
 * it.
 */
#include "Scripts/Other/EffectFollow.h"

#include <algorithm>

#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Rindle::Other {

EffectFollow::EffectFollow(Component::BaseComponent* cpt) : target(cpt) {}

void EffectFollow::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  Listen(cpt->onTouchDown, "Down", [this](Manager::VTouchInfo*) { Held(true); });
  Listen(cpt->onTouchUp, "Up", [this](Manager::VTouchInfo*) { Held(false); });
  DisposeOnDestroy(cpt);
  // Added only when the object has none, so an existing group keeps its settings.
  if (!cpt->gameObject()->GetComponent<engine::SortingGroup>()) cpt->gameObject()->AddComponent<engine::SortingGroup>();
}

// Returns null, with nothing added to the list, when the target is gone or the manager shows no
// effect.
Manager::EffectManager::Info EffectFollow::AddEffect(const std::string& effectEvent, engine::Vector3 local, int order) {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return nullptr;
  auto info = Manager::EffectManager::Instance()->ShowEffect(effectEvent, cpt->transform(), local);
  if (!info) return nullptr;
  NuboConsole::Info(effectEvent + (info->Particle() ? " has a particle system" : " has no particle system"));
  info->SetOrder(order);
  // Hidden between holds, the instance stays this object's: the pool must not hand it to
  // another show (it would be pulled away from the object).
  std::weak_ptr<Manager::EffectInfo> weak = info;
  // The callback is stored with the effect, so a strong pointer in it would make the effect keep
  // itself alive.
  info->OnDisable([weak] {
    if (auto self = weak.lock()) self->playState = Manager::EffectState::IsPause;
  });
  if (engine::ParticleSystem* ps = info->Particle()) {
    ps->main().playOnAwake = false;
    ps->Stop();
  }
  effects.push_back(info);
  return info;
}

void EffectFollow::Held(bool held) {
  for (auto& info : effects) {
    engine::ParticleSystem* ps = info ? info->Particle() : nullptr;
    // Effects without a particle system are left alone, their `playState` included.
    if (!ps) continue;
    ps->gameObject()->SetActive(held);
    info->playState = held ? Manager::EffectState::IsPlaying : Manager::EffectState::IsPause;
    if (held) {
      ps->Play();
    } else {
      ps->Pause();
    }
  }
}

// Removes the first effect of that name only; another added under the same name stays and needs
// its own call.
bool EffectFollow::RemoveEffect(const std::string& effectEvent) {
  auto it = std::find_if(effects.begin(), effects.end(), [&](const auto& i) { return i && i->name == effectEvent; });
  if (it == effects.end()) return false;
  // This copy keeps the effect alive after the list entry is erased, so it can still be disposed.
  auto info = *it;
  effects.erase(it);
  info->Dispose();
  return true;
}

bool EffectFollow::RemoveEffect(const Manager::EffectManager::Info& effect) {
  auto it = std::find(effects.begin(), effects.end(), effect);
  if (it == effects.end() || !effect) return false;
  effects.erase(it);
  effect->Dispose();
  return true;
}

void EffectFollow::OnDestroy() {
  if (Component::BaseComponent* cpt = target.get()) {
    // The names must match those given to Listen in Wire.
    Unlisten(cpt->onTouchDown, "Down");
    Unlisten(cpt->onTouchUp, "Up");
  }
}

}  // namespace Rindle::Other
