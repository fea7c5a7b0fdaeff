#pragma once
// The per-room set-up table. Each of the seven room names is bound once, at start-up, to its
// room method; the room's model raises the name when every object of the room has been built
// (before their pictures have arrived). A room method first builds the room's view stack and
// wires its Back button (BindUIEvent), then walks the room's objects once, in creation order,
// and gives each object it recognises by its data name (and sometimes its kind) its behaviour:
// props (Scripts/Other), sounds and effects on touches, tap toggles, container hooks, stored
// states applied after load, publications into the room's unit, delayed announcements on the
// global bus and the room's mini-game button. Everything attached lives as long as the objects;
// the per-visit state of a listener starts afresh at each visit, and what must outlive a visit
// is written into the object's JSON object.
//
// Global events raised by the set-ups (GlobalEventSystem), and who receives them:
//   "美术室黑板选择颜色"  parameters: the chosen tool (Component::BaseComponent*), sender: its
//                        colour (engine::Color; empty for a tool without colour). Raised by the
//                        art room's spray cans and black paint bucket, and by the chalks and
//                        erasers of the classroom, laboratory and office. Received by the
//                        blackboards (drawing family).
//   "黑板涂色设置笔触宽度" parameters: the line width (float: 0.1 chalk, 0.5 eraser). Raised by
//                        the same chalks and erasers. Received by the blackboards.
//   "刷子赋值到画板涂色类" parameters: the brush (Component::BaseComponent*), 0.1 s after the art
//                        room's set-up. Received by the colouring board (drawing family).
//   "美术室蜥蜴食物就绪"  parameters: the chameleon's food (Component::BaseComponent*), 0.1 s
//                        after the art room's set-up. Received by the chameleon.
//   "Antigravity"        no parameters; the laboratory's device button. Received by the
//                        universal containers' antigravity beams.
// The stain cleaner of the art room listens to "美术室涂画产生污渍" (parameters: engine::Color),
// which only the drawing family raises.
#include <functional>
#include <memory>
#include <string>

#include "Scripts/Core/BaseEvent.h"
#include "Scripts/Core/MyComponents.h"
#include "Scripts/Core/Singleton.h"
#include "engine/core/Ref.h"

namespace Rindle::Component {
class BaseComponent;
}

namespace Rindle::Manager {

class EventManager : public Core::Singleton<EventManager> {
 public:
  using Components = Core::MyComponents<Component::BaseComponent, engine::Ref<Component::BaseComponent>>;

  // The art classroom's brooms and mops, collected anew by each art-room set-up for its stain
  // cleaner; none until the art room is first shown.
  std::shared_ptr<Components> components_clean_up;

  void Init() override;

  void PlayGround(Core::BaseEvent& evt);
  void Restaurant(Core::BaseEvent& evt);
  void ArtClassRoom(Core::BaseEvent& evt);
  void MusicRoom(Core::BaseEvent& evt);
  void ClassRoom(Core::BaseEvent& evt);
  void Laboratory(Core::BaseEvent& evt);
  void OfficeRoom(Core::BaseEvent& evt);

  // The room's view stack over "Canvas", and the click of "Canvas/Back": the interstitial (when
  // one may show), then the town map.
  void BindUIEvent();
  // Unbinds one room method; other names are ignored.
  void DeleteEvent(const std::string& eventName);

  // Raised by the banner with its height in pixels; nothing subscribes.
  std::function<void(float)> BannerHeightInPixel;

  // What Back runs: shows the interstitial, then calls `then`. Tests replace it; null restores
  // the ads manager.
  static std::function<void(std::function<void()> then)>& ShowAd();
};

}  // namespace Rindle::Manager
