/*
 * Stands each pen that comes into the pot on the bottom edge of the pot's collider, using world
 * edges that Wire measures once, so they hold only while the pot stays in place.
 */
#include "Scripts/Other/BrushPot.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"

namespace Rindle::Other {

BrushPot::BrushPot(Component::Container::CommonContainer* container) : m_Container(container) {}

void BrushPot::Wire() {
  auto* pot = m_Container.get();
  if (!pot) return;
  transform = engine::Ref<engine::Transform>(pot->transform());
  Listen(pot->onComeIn, "ComeIn", [this](Component::BaseComponent* item) { ComeIn(item); });
  DisposeOnDestroy(pot);
  if (engine::Collider2D* range = pot->collider2d()) {
    engine::Bounds b = range->bounds();
    minX = b.min().x;
    maxX = b.max().x;
    y = b.min().y;
  }
}

void BrushPot::ComeIn(Component::BaseComponent* bct) {
  engine::Transform* pot = transform.get();
  if (!bct || !pot) return;
  bct->SetRotateTween(engine::Tween());
  float x = bct->Positon().x;
  if (auto* box = bct->boxCollider.get()) {
    engine::Bounds b = box->bounds();
    // The shift equals the overhang: with minX at 2 and the pen's left edge at 1.7, x grows by
    // 0.3. Only one side is corrected, the left first.
    if (b.min().x < minX) {
      x += minX - b.min().x;
    } else if (b.max().x > maxX) {
      x -= b.max().x - maxX;
    }
  }
  // The place point's height is taken off so that this point, not the pen's origin, meets the
  // bottom. The world result is then turned into the pot's local space.
  engine::Vector3 world{x, y - bct->PlacePoint().y, bct->Positon().z};
  bct->SetLocalPosition(pot->InverseTransformPoint(world));
  if (bct->sprites.size() > 1) {
    Component::BaseComponent* pen = bct;
    OtherExpand::SetSprite(bct->Renderer(), bct->sprites[1], [pen] { pen->FitBox(); });
  }
}

void BrushPot::OnDestroy() {
  if (auto* pot = m_Container.get()) Unlisten(pot->onComeIn, "ComeIn");
}

}  // namespace Rindle::Other
