/*
 * Decides whether a dropped object is above the floor or inside it, then animates a fall or a hop
 * to match. CanComeIn stores its finding on the object in uponGround and movePoint, and ComeIn
 * reads it back, so the test has to run on the same drop before the entry. FollowBounce adds
 * sounds to the tween that ComeIn builds.
 */
#include "Scripts/Component/Container/GroundContainer.h"

#include <cmath>
#include <limits>
#include <memory>

#include "Scripts/Component/ObjectServices.h"
#include "Scripts/Core/Const/Layer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/tween/DOTween.h"

namespace Rindle::Component::Container {

namespace {
constexpr int GroundMask = 1 << Layer::GROUND;
constexpr float FirstRayLength = 100.0f;
constexpr float FallSpeed = 15.0f;
constexpr float HopTime = 0.3f;
}  // namespace

void GroundContainer::Init() {
  ContainerComponent::Init();
  // Both rays in CanComeIn see only this layer, so a floor on another layer would never accept
  // anything.
  gameObject()->SetLayer(Layer::GROUND);
}

void GroundContainer::Reset() {
  ContainerComponent::Reset();
  gameObject()->SetLayer(Layer::GROUND);
  data->componetType = Model::ComponentType::Ground;
}

bool GroundContainer::CanComeIn(BaseComponent* cpt) {
  if (!cpt || !cpt->data->use) return false;
  auto* own = collider2d();
  engine::Vector3 sp = cpt->GetSortPoint();
  auto down = engine::Physics2D::Raycast({sp.x, sp.y}, {0, -1}, FirstRayLength, GroundMask);
  // The nearest ground below the sort point must be this very collider; another floor in between
  // refuses the drop.
  if (!down || !own || down.collider != own) return false;
  // The second ray starts 0.2 higher and looks up. If it does not meet this floor, the object
  // counts as above it and the lower hit becomes its landing point.
  auto up = engine::Physics2D::Raycast({sp.x, sp.y + 0.2f}, {0, 1}, engine::Mathf::Infinity, GroundMask);
  if (!up || up.collider != own) {
    cpt->movePoint = {down.point.x, down.point.y, 0};
    cpt->uponGround = true;
  } else {
    cpt->uponGround = false;
  }
  return true;
}

void GroundContainer::ComeIn(BaseComponent* cpt) {
  if (!cpt) return;
  ContainerComponent::ComeIn(cpt);
  if (cpt->data->use && cpt->loadedState != Loaded::Dispose) {
    DragDrop::SetParent(*cpt, this);
    engine::Transform* tf = transform();
    float a = tf->InverseTransformPoint(cpt->GetSortPoint()).y;
    float b = tf->InverseTransformPoint(cpt->GetPlacePoint()).y;
    engine::Vector3 lp = cpt->transform()->localPosition();
    engine::Vector3 target;
    float duration;
    if (cpt->uponGround) {
      engine::Vector3 v = tf->InverseTransformPoint(cpt->movePoint);
      // Depth is the landing height plus the gap between sort point and place point. With a = 1.2,
      // b = 1 and v.y = -2, z is -1.8.
      float z = a - b + v.y;
      cpt->transform()->SetLocalPosition({lp.x, lp.y, z});
      // Adding lp.y - b lands the place point, not the pivot, on the floor: a pivot at 1.5 and b =
      // 1 end with the pivot at -1.5.
      target = {v.x, v.y + (lp.y - b), z};
      // Time grows with the root of the distance, as in free fall: a drop of 3.75 takes sqrt(3.75
      // / 15) = 0.5 seconds.
      duration = std::sqrt(std::fabs(lp.y - target.y) / FallSpeed);
    } else {
      // Where it was dropped, in the ground's space: the rooms' grounds do not sit at the
      // origin, and world coordinates taken as local ones would sink the object below the view.
      engine::Vector3 p = tf->InverseTransformPoint(cpt->transform()->position());
      cpt->transform()->SetLocalPosition(lp + engine::Vector3{0, 1, 0});
      float z = p.y + cpt->SortPoint().y;
      cpt->transform()->SetLocalPosition({lp.x, lp.y + 1, z});
      target = {p.x, p.y, z};
      duration = HopTime;
    }
    engine::Tween move = engine::DOLocalMove(cpt->transform(), target, duration).SetEase(engine::Ease::OutBounce);
    FollowBounce(move, cpt);
    cpt->SetMoveTween(move);
  }
  cpt->SetSortingOrder(0);
}

void GroundContainer::FollowBounce(engine::Tween& move, BaseComponent* cpt) {
  const std::string& n = cpt->data->name;
  if (n.find("篮球") == std::string::npos && n.find("排球") == std::string::npos) return;
  struct Tracker {
    // The huge start value makes the first update count as falling, so no sound comes before a
    // real rebound.
    float lastY = std::numeric_limits<float>::max();
    bool falling = true;
    float volume = 1.0f;
  };
  auto tracker = std::make_shared<Tracker>();
  engine::Ref<BaseComponent> ref(cpt);
  move.OnUpdate([tracker, ref] {
    BaseComponent* me = ref.get();
    if (!me) return;
    float y = me->transform()->localPosition().y;
    if (y > tracker->lastY) {
      // The flag limits the sound to the first rising frame; the next frame that does not rise
      // sets it again. The first three rebounds play at 1, 0.75 and 0.5.
      if (tracker->falling) {
        ObjectServices::Get().PlaySound(BounceSound, tracker->volume);
        tracker->volume -= 0.25f;
        tracker->falling = false;
      }
    } else {
      tracker->falling = true;
    }
    tracker->lastY = y;
  });
}

}  // namespace Rindle::Component::Container
