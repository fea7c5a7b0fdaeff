#pragma once
// The town map's hub: built over the scene object "map" on every arrival at the map, disposed
// when the map is left. It builds the room spots, the hold-to-reset button, the road network
// and the walkers. Not a scene behaviour: the title controller or the asset facade owns it.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Map/FiedxNpc.h"
#include "Scripts/Map/LineArea.h"
#include "Scripts/Map/Npc.h"
#include "Scripts/Map/PointerEventTrigger.h"
#include "Scripts/View/UIButton.h"
#include "Scripts/View/UIProgressBar.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/routine/Coroutine.h"
#include "engine/tween/Tween.h"

namespace Rindle::Map {

class Map {
 public:
  static constexpr const char* BGM = "0片头背景+选择页面音乐";

  explicit Map(engine::Transform* map);
  virtual ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  virtual void Dispose(bool disposing);
  virtual void Dispose() { Dispose(true); }

  void LoadingFinish();
  void ReCover(engine::PointerEventData& eventData);
  void Leave(engine::PointerEventData& eventData);
  void Destroy(const std::string& left, const std::string& entered);

  engine::Ref<engine::Transform> m_transform;
  std::vector<std::unique_ptr<Npc>> m_npcs;
  std::vector<std::unique_ptr<FiedxNpc>> m_fnpcs;
  engine::Ref<engine::Camera> mapCam;
  std::vector<std::shared_ptr<View::UIButton>> buttons;
  engine::Ref<PointerEventTrigger> m_ReCover;
  engine::Ref<View::UIProgressBar> progressBar;
  engine::Coroutine ieReCover;
  bool isReCovering = false;
  bool disposedValue = false;

  // The roads of this stay; the registries of LineArea point at them.
  const std::vector<std::unique_ptr<LineArea>>& roads() const { return m_roads; }

 private:
  engine::Coroutine IEReCover();
  void RoomAction(const std::string& scene);
  void SetBar(float v);

  std::vector<std::unique_ptr<LineArea>> m_roads;
  int m_destroyListener = 0;
  engine::Tween m_spin;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Lets the asset facade build the hub when the map is entered from anywhere but the title.
void InstallMapHub();

}  // namespace Rindle::Map
