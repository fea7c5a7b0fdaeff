#include "Scripts/Other/Broom.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace Rindle::Other {

Broom::Broom(Component::BaseComponent* cpt) : target(cpt) {}

void Broom::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  Listen(cpt->onTouchDown, "Down", [this](Manager::VTouchInfo*) { Down(); });
  Listen(cpt->onTouchUp, "Up", [this](Manager::VTouchInfo*) { Up(); });
  DisposeOnDestroy(cpt);
}

void Broom::Down() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  // A second finger's press must not leave the first dust behind.
  Manager::EffectManager::Instance()->Close(effect);
  effect = Manager::EffectManager::Instance()->ShowEffect(EffectName, cpt->transform(), cpt->PlacePoint());
  if (effect) {
    if (engine::ParticleSystem* ps = effect->Particle()) {
      ps->main().playOnAwake = false;
      effect->SetOrder(51);
      ps->Play();
    }
  }
  Manager::SoundManager::Instance()->Stop(sound);
  sound = Manager::SoundManager::Instance()->Play(SoundName);
  if (sound) sound->SetLoop(true);
}

void Broom::Up() {
  // Closed effects go back to the pool: the handle is dropped so it never reaches a later show.
  Manager::EffectManager::Instance()->Close(effect);
  effect.reset();
  Manager::SoundManager::Instance()->Stop(sound);
  sound.reset();
}

void Broom::OnDestroy() {
  if (auto* em = Manager::EffectManager::Instance()) em->Close(effect);
  effect.reset();
}

}  // namespace Rindle::Other
