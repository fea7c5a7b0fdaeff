/*
 * Catches an object at a cliff and slides it onto the nearest edge line, then passes it to the
 * ground. Init collects the lines, CanComeIn tests the drop and ComeIn starts the slide. The edge
 * is the parent only during the slide, and ContainerComponent::ComeIn is not called.
 */
#include "Scripts/Component/Container/EdgeContainer.h"

#include <limits>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Component::Container {

namespace {
std::string VectorText(engine::Vector3 v) {
  return "(" + NuboConsole::ToText(v.x) + ", " + NuboConsole::ToText(v.y) + ", " + NuboConsole::ToText(v.z) + ")";
}
}  // namespace

void EdgeContainer::Init() {
  ContainerComponent::Init();
  // Walks all direct children, since several may be named "liner"; one without an EdgeCollider2D
  // is skipped.
  for (int i = 0; i < transform()->childCount(); ++i) {
    engine::Transform* child = transform()->GetChild(i);
    if (child->gameObject()->name() != "liner") continue;
    if (auto* e = child->gameObject()->GetComponent<engine::EdgeCollider2D>())
      edges.emplace_back(e);
  }
}

void EdgeContainer::Reset() {
  ContainerComponent::Reset();
  data->componetType = Model::ComponentType::Cliff;
}

bool EdgeContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt) return false;
  bool ok = Compare_Width(cpt);
  // The allowed types are consulted only when limitType is set; otherwise any type may pass this
  // step.
  if (limitType) ok = ok && Allows(cpt->data->componetType);
  ok = ok && !IsLastContainer(cpt);
  return ok && Ray(cpt);
}

void EdgeContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  DragDrop::SetParent(*cpt, this);
  engine::Vector3 place = cpt->GetPlacePoint();
  engine::Vector2 from{place.x, place.y};
  engine::Vector2 best{0, 0};
  float bestDistance = std::numeric_limits<float>::infinity();
  NuboConsole::Log(static_cast<int>(edges.size()));
  for (auto& ref : edges) {
    auto* e = ref.get();
    if (!e) continue;
    engine::Vector2 p = e->ClosestPoint(from);
    float d = engine::Vector2::Distance(p, from);
    NuboConsole::Log(d);
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  // Puts the place point on the line and uses the line's height as depth. A closest point of (3,
  // 2) with a place point y of -0.5 gives (3, 2.5, 2).
  engine::Vector3 world{best.x, best.y - cpt->PlacePoint().y, best.y};
  NuboConsole::Log(VectorText(world));
  engine::Vector3 local = transform()->InverseTransformPoint(world);
  NuboConsole::Log(VectorText(local));
  engine::Vector3 lp = cpt->transform()->localPosition();
  // Depth is set at once, so only x and y still change during the slide.
  cpt->transform()->SetLocalPosition({lp.x, lp.y, local.z});
  engine::Ref<BaseComponent> ref(cpt);
  engine::Tween move = engine::DOLocalMove(cpt->transform(), local, SlideTime).OnComplete([ref] {
    BaseComponent* me = ref.get();
    if (!me) return;
    BaseComponent* ground = ObjectServices::Get().Ground();
    if (!ground) return;
    DragDrop::SetParent(*me, ground);
    // The ground is set directly as container, without its ComeIn, so no fall or hop follows the
    // slide.
    me->SetContainer(ground);
  });
  cpt->SetMoveTween(move);
}

}  // namespace Rindle::Component::Container
