/*
 * Keeps the spray effect and the sound in step with one stored flag: Wire restores it, Tap flips
 * and saves it, and OnDestroy closes an effect still showing.
 */
#include "Scripts/Other/SprinklerHead.h"

namespace Rindle::Other {

SprinklerHead::SprinklerHead(Component::BaseComponent* cpt) : target(cpt) {}

void SprinklerHead::Wire() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  open = Value<bool>(cpt->jObject, "open");
  if (open) Spray();
  Listen(cpt->onTouchUp, "Tap", [this](Manager::VTouchInfo*) { Tap(); });
  DisposeOnDestroy(cpt);
}

// Uses the target without a test, so a caller must check it first, as Wire and Tap do.
void SprinklerHead::Spray() {
  Component::BaseComponent* cpt = target.get();
  effect = Manager::EffectManager::Instance()->ShowEffect(EffectName, cpt->Positon());
  if (effect) effect->SetOrder(-10);
}

void SprinklerHead::Tap() {
  Component::BaseComponent* cpt = target.get();
  if (!cpt) return;
  open = !open;
  cpt->jObject["open"] = open;
  if (!open) {
    Manager::EffectManager::Instance()->Close(effect);
    // A closed effect goes back to the pool; the record must not reach its next show.
    effect.reset();
    Manager::SoundManager::Instance()->Stop(sound);
    sound.reset();
  } else {
    Spray();
    sound = Manager::SoundManager::Instance()->Play(SoundName);
  }
}

void SprinklerHead::OnDestroy() {
  // Empty after a tap that switched the spray off, so that effect is not closed twice.
  if (effect) Manager::EffectManager::Instance()->Close(effect);
  effect.reset();
}

}  // namespace Rindle::Other
