/*
 * Holds one outfit, hides its object and shows its second picture on a separate renderer. ComeIn
 * first clears out the old outfit, and ChangeClothes does the real hanging, including the base
 * class entry, once the outfit has loaded. ComeOut empties both curClothes and the shown picture,
 * so the order of leaving and hanging matters.
 */
#include "Scripts/Component/Container/HangerContainer.h"

#include "Scripts/Component/ClothesComponent.h"
#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Manager/TouchEvent.h"
#include "Scripts/Manager/VTouch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace Rindle::Component::Container {

using Model::ComponentType;

void HangerContainer::Init() {
  ContainerComponent::Init();
  if (auto* show = transform()->Find("Show"))
    showSpr = engine::Ref<engine::SpriteRenderer>(show->gameObject()->GetComponent<engine::SpriteRenderer>());
  if (auto* s = showSpr.get()) s->SetSprite(nullptr);
  // Outfits already among the children go through ChangeClothes too, so that they are hidden and
  // shown like freshly dropped ones.
  for (BaseComponent* c : LiveChildren())
    if (auto* outfit = dynamic_cast<ClothesComponent*>(c)) ChangeClothes(outfit);
}

void HangerContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = ComponentType::Model;
}

bool HangerContainer::CanComeIn(BaseComponent* cpt) {
  return cpt && cpt->data->componetType == ComponentType::Cloths && !IsLastContainer(cpt) && InRange(cpt);
}

void HangerContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  if (ClothesComponent* old = curClothes.get(); old && old != cpt) {
    engine::Vector3 p = old->transform()->localPosition();
    // The old outfit was hidden at the local origin; it is moved one unit to the left and made
    // visible before it is released.
    old->transform()->SetLocalPosition({-1, p.y, p.z});
    old->gameObject()->SetActive(true);
    // Must come before ChangeClothes below, because ComeOut clears curClothes whatever id it is
    // given and would wipe the new outfit.
    ComeOut(old->data->instanceId);
    DragDrop::Sorting(*old);
  }
  if (auto* outfit = dynamic_cast<ClothesComponent*>(cpt)) ChangeClothes(outfit);
  ObjectServices::Get().ShowEffect(Effect, transform()->position(), ObjectServices::TemplateOrder);
}

void HangerContainer::ChangeClothes(ClothesComponent* o) {
  if (!o) return;
  // The pictures are needed below, so an outfit still loading is left unhung and this method runs
  // again from its loadedCompleted event. Both Refs are checked then, as either object may be
  // gone.
  if (o->loadedState != Loaded::Completed) {
    engine::Ref<HangerContainer> self(this);
    engine::Ref<ClothesComponent> outfit(o);
    o->loadedCompleted.AddListener(NuboAction<>(this, "ChangeClothes", [self, outfit] {
      if (HangerContainer* me = self.get())
        if (ClothesComponent* c = outfit.get()) me->ChangeClothes(c);
    }));
    return;
  }
  DragDrop::SetParent(*o, this);
  curClothes = engine::Ref<ClothesComponent>(o);
  if (auto* r = o->Renderer(); r && !o->sprites.empty()) r->SetSprite(o->sprites[0]);
  o->SetScale(1);
  o->gameObject()->SetActive(false);
  o->SetLocalPosition({0, 0, 0});
  // Picture 0 belongs to the outfit itself and picture 1 to the hanger. An outfit with a single
  // picture leaves "Show" blank.
  if (auto* s = showSpr.get()) s->SetSprite(o->sprites.size() > 1 ? o->sprites[1] : nullptr);
  o->SetSortingOrder(0);
  ContainerComponent::ComeIn(o);
}

void HangerContainer::ComeOut(const std::string& instanceId) {
  curClothes = engine::Ref<ClothesComponent>();
  if (auto* s = showSpr.get()) s->SetSprite(nullptr);
  ContainerComponent::ComeOut(instanceId);
}

void HangerContainer::TouchDown_Check(Manager::VTouchInfo* info) {
  if (!info || info->checkTf.get() != transform()) return;
  DragDrop::TouchDown(*this);
  // Keeps the pointer locally, since ComeOut at the end empties curClothes.
  ClothesComponent* outfit = curClothes.get();
  if (!outfit) return;
  // The finger carries the outfit from now on.
  info->behaviour = engine::Ref<NuboWorldBehaviour>(outfit);
  info->checkTf = engine::Ref<engine::Transform>(outfit->transform());
  outfit->gameObject()->SetActive(true);
  DragDrop::TouchDown(*outfit);
  // Skipped if DragDrop::TouchDown has already moved the outfit to another container.
  if (outfit->container() == this) ComeOut(outfit->data->instanceId);
}

}  // namespace Rindle::Component::Container
