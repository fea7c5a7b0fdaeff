/*
 * Collects the authored tweens and particle systems below one transform and switches them
 * together. Wire fills both lists once, so children added later are not included. OnClick chooses
 * Play or Pause from m_playing, which starts false, so the first click plays.
 */
#include "Scripts/Other/ArtStarEffct.h"

#include "Scripts/Manager/LoadingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenComponents.h"

namespace Rindle::Other {

namespace {
constexpr const char* kDisposeHandler = "ArtStarEffct.Dispose";
}

ArtStarEffct::ArtStarEffct(engine::Transform* t) : transform(t) {}

void ArtStarEffct::Wire() {
  engine::Transform* t = transform.get();
  // Without children both lists stay empty, and Play and Pause then change only m_playing.
  if (t && t->childCount() > 0) {
    for (auto* tween : t->gameObject()->GetComponentsInChildren<engine::AuthoredTween>())
      tweens.emplace_back(tween);
    for (auto* ps : t->gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) effcts.emplace_back(ps);
  }
  // The loading manager's handler holds the prop until the room is left.
  if (auto* lm = Manager::LoadingManager::Instance()) {
    std::shared_ptr<Prop> self = shared_from_this();
    lm->onDestroy += Manager::LoadEvent<std::string, std::string>::Listener(
        static_cast<Prop*>(this), kDisposeHandler, [self](std::string, std::string) { self->Dispose(); });
  }
}

void ArtStarEffct::Play() {
  for (auto& ref : effcts)
    if (auto* ps = ref.get()) ps->Play();
  for (auto& ref : tweens)
    if (auto* tw = ref.get()) tw->DOPlay();
  m_playing = true;
}

// Tweens are paused and carry on from where they stood, while particle systems are stopped and
// started again by the next Play.
void ArtStarEffct::Pause() {
  for (auto& ref : tweens)
    if (auto* tw = ref.get()) tw->DOPause();
  for (auto& ref : effcts)
    if (auto* ps = ref.get()) ps->Stop();
  m_playing = false;
}

void ArtStarEffct::OnClick() {
  if (m_playing) {
    Pause();
  } else {
    Play();
  }
}

void ArtStarEffct::OnDestroy() {
  transform = nullptr;
  tweens.clear();
  effcts.clear();
  // Removal goes by the owner pointer and handler name, which must match what Wire passed; the
  // lambda here is only a filler.
  if (auto* lm = Manager::LoadingManager::Existing())
    lm->onDestroy -= Manager::LoadEvent<std::string, std::string>::Listener(static_cast<Prop*>(this), kDisposeHandler,
                                                                            [](std::string, std::string) {});
}

}  // namespace Rindle::Other
