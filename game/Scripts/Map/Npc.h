#pragma once
// A road walker: stands 1 s, then walks from its road to a random other road over the
// crossings, and so on for the whole stay on the map.
#include <string>
#include <vector>

#include "Scripts/Map/LineArea.h"
#include "Scripts/Map/NpcBase.h"
#include "Scripts/Tools/Timer/Timer.h"
#include "engine/tween/Tween.h"

namespace Rindle::Map {

class Npc : public NpcBase {
 public:
  // Walking speed in world units per second.
  static constexpr float Speed = 0.8f;

  Npc(engine::Transform* transform, std::string name);
  ~Npc() override;

  void OnDestroy() override;
  // Picks a new route from curArea and walks its first waypoint. Without a road, or without
  // another road to go to, the walker keeps standing.
  void Walk() override;
  void Walk(engine::Vector2 point);
  // Kept for the editor; draws nothing.
  void DrawLine(engine::Color color) { (void)color; }

  std::vector<engine::Vector2> m_Paths;
  LineArea* curArea = nullptr;
  LineArea* targetArea = nullptr;
  int m_Index = 0;
  engine::Tween m_Walk;
  ToolsByTovik::Timer::Timer timer;

 private:
  void Arrive();
};

}  // namespace Rindle::Map
