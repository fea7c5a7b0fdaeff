/*
 * Carries a character along a tweened path and then passes it to the ground. ComeIn hangs the
 * rider on the moving path object and restarts the tween, whose completion callback leads to
 * AniOver. curCharacter marks the slide as taken from ComeIn until AniOver clears it, even if the
 * rider is lifted off midway.
 */
#include "Scripts/Component/Container/SlideContainer.h"

#include "Scripts/Component/ObjectServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenComponents.h"

namespace Rindle::Component::Container {

using Model::ComponentType;

void SlideContainer::Init() {
  ContainerComponent::Init();
  engine::Transform* path = transform()->Find("GameObject");
  if (auto* p = path ? path->gameObject()->GetComponent<engine::TweenPath>() : nullptr) {
    p->autoPlay = false;
    // The tween has to survive its end, since each ride restarts the same one.
    p->autoKill = false;
    tweenPath = engine::Ref<engine::TweenPath>(p);
    // The callback holds a Ref and checks it, so a tween ending after the slide is gone does
    // nothing.
    engine::Ref<SlideContainer> self(this);
    p->AddOnComplete([self] {
      if (SlideContainer* s = self.get()) s->AniOver();
    });
  }
}

bool SlideContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt || cpt->data->componetType != ComponentType::Human || IsLastContainer(cpt)) return false;
  if (!InRange(cpt) || !OnBottom(cpt) || curCharacter) return false;
  return !(tweenPath && tweenPath->isPlaying());
}

void SlideContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  if (auto* path = tweenPath.get()) {
    cpt->transform()->SetParent(path->transform(), false);
    // At the path object's origin the rider moves exactly with it.
    cpt->transform()->SetLocalPosition({0, 0, 0});
  }
  curCharacter = engine::Ref<BaseComponent>(cpt);
  if (auto* path = tweenPath.get()) path->DORestart();
  ObjectServices::Get().PlaySound(Sound);
  ContainerComponent::ComeIn(cpt);
}

void SlideContainer::AniOver() {
  BaseComponent* rider = curCharacter.get();
  // A rider lifted off during the ride is in the finger now, not on the slide.
  if (rider && m_Items.ContainsKey(rider->data->instanceId)) {
    ComeOut(rider->data->instanceId);
    if (auto* ground = dynamic_cast<IContainer*>(ObjectServices::Get().Ground())) {
      ground->CanComeIn(rider);
      ground->ComeIn(rider);
    }
  }
  curCharacter = engine::Ref<BaseComponent>();
  // Comes after the rider has been handed on, when the path object is free to jump back.
  if (auto* path = tweenPath.get()) path->transform()->SetLocalPosition({0, 0, 0});
}

}  // namespace Rindle::Component::Container
