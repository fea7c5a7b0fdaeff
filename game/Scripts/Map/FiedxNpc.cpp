/*
 * Walks by chaining tweens: when one completes, the walker turns and starts the next. The flip is
 * the only record of direction, so Walk picks its target by comparing the current flip with the
 * one set for the way to the end point.
 */
#include "Scripts/Map/FiedxNpc.h"

#include <cmath>
#include <sstream>

#include "Scripts/Core/NuboConsole.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"

namespace Rindle::Map {

using engine::Vector3;

FiedxNpc::FiedxNpc(engine::Transform* transform, Vector3 end) {
  SetTransform(transform);
  SetName(transform ? transform->gameObject()->name() : std::string());
  SetUAC(FindArmature(transform));
  startPoint = transform ? transform->localPosition() : Vector3(0, 0, 0);
  endPoint = end;
  PlayAnim("hd");
  bool startRight = startPoint.x - endPoint.x > 0;
  std::ostringstream line;
  line << "(" << endPoint.x << ", " << endPoint.y << ", " << endPoint.z << ") " << name() << " "
       << (startRight ? "True" : "False");
  NuboConsole::Log(line.str());
  // The flip that means "towards endPoint": true when the start has the larger x. It stays fixed,
  // while m_flip changes at each turn.
  flipX = startRight;
  m_flip = flipX;
  SetFlipX(flipX);
}

FiedxNpc::~FiedxNpc() { Dispose(); }

void FiedxNpc::OnDestroy() {
  if (m_WalkTween) {
    // The tween's callbacks hold a plain this, so it must not outlive the walker.
    m_WalkTween.Kill(false);
    m_WalkTween = nullptr;
  }
}

bool FiedxNpc::CurrentFlip() const { return UAC() ? FlipX() : m_flip; }

void FiedxNpc::Turn() {
  m_flip = !CurrentFlip();
  SetFlipX(m_flip);
}

void FiedxNpc::Walk() {
  engine::Transform* t = transform();
  if (!t || disposedValue) return;
  Vector3 target = CurrentFlip() == flipX ? endPoint : startPoint;
  PlayAnim("hd");
  Vector3 local = t->localPosition();
  // Dividing the distance by Speed keeps the pace equal on any stretch: 4 units take 5 s. Z is
  // left out of the distance.
  float d = std::hypot(target.x - local.x, target.y - local.y);
  m_WalkTween = engine::DOLocalMove(t, target, d / Speed)
                    .SetEase(engine::Ease::Linear)
                    .SetDelay(1.0f)
                    .OnStart([this] { PlayAnim("zou"); })
                    .OnComplete([this] {
                      if (disposedValue) return;
                      // Turning must come first, since Walk reads the flip to choose the other
                      // end.
                      Turn();
                      Walk();
                    });
}

}  // namespace Rindle::Map
