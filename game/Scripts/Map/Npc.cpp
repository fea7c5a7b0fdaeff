/*
 * Keeps a walker moving through a loop of tweens and a timer. Walk() fetches a route, Walk(point)
 * tweens to one waypoint, and Arrive() starts the next leg or, after the last, a one-second rest
 * that leads back to Walk(). The constructor only starts the standing animation, so the first
 * Walk() must come from outside, with curArea set.
 */
#include "Scripts/Map/Npc.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Map {

using engine::Vector2;
using engine::Vector3;

Npc::Npc(engine::Transform* transform, std::string name) {
  SetTransform(transform);
  SetName(std::move(name));
  SetUAC(FindArmature(transform));
  PlayAnim("hd");
}

// Disposal has to happen here: once ~NpcBase runs, the virtual call would reach the base's empty
// OnDestroy and leave the tween and timer alive with a dangling this.
Npc::~Npc() { Dispose(); }

void Npc::OnDestroy() {
  if (timer) timer = timer.Kill();
  if (m_Walk) {
    m_Walk.Kill(false);
    m_Walk = nullptr;
  }
}

void Npc::Walk() {
  engine::Transform* t = transform();
  if (!t || disposedValue) return;
  Vector3 pos = t->position();
  m_Paths = LineArea::RandomWays(curArea, Vector2(pos.x, pos.y), targetArea);
  m_Index = 0;
  if (m_Paths.empty()) return;
  Walk(m_Paths[0]);
}

void Npc::Walk(Vector2 point) {
  engine::Transform* t = transform();
  if (!t || disposedValue) return;
  // Flipped when the waypoint lies to the left, at a smaller x.
  SetFlipX(t->position().x - point.x > 0);
  PlayAnim("zou");
  Vector3 end(point.x, point.y, 0);
  // The distance is taken in the parent's space, like the walker's local position.
  Vector3 local = t->localPosition();
  Vector3 target = t->parent() ? t->parent()->InverseTransformPoint(end) : end;
  // A distance of 2.4 at Speed 0.8 gives a leg of 3 seconds.
  float d = Vector3::Distance(local, target);
  m_Walk = engine::DOMove(t, end, d / Speed).SetEase(engine::Ease::Linear).OnComplete([this] { Arrive(); });
}

void Npc::Arrive() {
  if (disposedValue) return;
  m_Index += 1;
  if (m_Index >= 0 && m_Index < static_cast<int>(m_Paths.size())) {
    Walk(m_Paths[static_cast<size_t>(m_Index)]);
    return;
  }
  PlayAnim("hd");
  timer = ToolsByTovik::Timer::Timer::Creator(1.0f, nullptr).SetCallBack([this] { Walk(); });
  // The road just reached is where the next route starts.
  curArea = targetArea;
}

}  // namespace Rindle::Map
