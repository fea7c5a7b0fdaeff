/*
 * Keeps the start position of every background layer and places layers relative to it, so repeated
 * camera moves do not add up. Init must run after allBG is filled, because the two lists are
 * matched by index.
 */
#include "Scripts/View/NuboBgUnit.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace Rindle::View {

void NuboBgUnit::Init() {
  allBGPoses.clear();
  for (auto& layer : allBG) {
    engine::Transform* t = layer.get();
    allBGPoses.push_back(t ? t->position() : engine::Vector3{0, 0, 0});
  }
}

void NuboBgUnit::FollowCamMove(float cameraX) {
  // With center.x 0, speed 1 and range 2, a camera at 5 gives -5, clamped to -2; a coefficient of
  // 1 then puts each layer 2 units right of its start.
  const float offset = engine::Mathf::Clamp((center.x - cameraX) * speed, -range, range);
  for (size_t i = 0; i < allBG.size() && i < allBGPoses.size(); ++i) {
    engine::Transform* t = allBG[i].get();
    if (!t) continue;
    engine::Vector3 p = allBGPoses[i];
    p.x -= coefficient * offset;
    t->SetPosition(p);
  }
}

// The layers stay where they are authored; these only walk the list.
void NuboBgUnit::Move() {
  for (auto& layer : allBG) (void)layer;
}
void NuboBgUnit::Invoke() {
  if (anim == Anim::LoopMove) LoopMove();
  else Move();
}
void NuboBgUnit::LoopMove() {
  for (auto& layer : allBG) (void)layer;
}

void NuboBgUnit::VisitFields(engine::FieldVisitor& v) {
  v.Field("center", center);
  v.Field("range", range);
  v.Field("coefficient", coefficient);
  v.Field("allBG", allBG);
  v.Field("unusual", unusual);
  v.Field("anim", anim);
  v.Field("speed", speed);
  v.Field("sLocalX", sLocalX);
}

}  // namespace Rindle::View
