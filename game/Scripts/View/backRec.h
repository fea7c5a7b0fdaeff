#pragma once
// The next-room panel, opened by the loading manager when a mini-game ends: it recommends one
// place to go next (a room, or another mini-game) with its picture and, for rooms, its name.
// Entries 0 to 6 are the seven rooms; entries from 7 on are mini-games named with "_mi".
#include <memory>
#include <string>
#include <vector>

#include "Scripts/View/BaseView.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace Rindle::View {

class backRec : public BaseView {
 public:
  static constexpr int RoomCount = 7;

  engine::Ref<engine::UI::Image> image;
  engine::Ref<engine::UI::Button> button;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  std::vector<std::string> roomNameS;
  std::vector<int> RandomRoomS;
  int index = 0;
  engine::Ref<engine::UI::Text> text;
  engine::Ref<engine::GameObject> SceneTitle;
  std::vector<std::string> en;
  std::vector<std::string> ch;

  std::string UIViewID() const override { return "backRec"; }
  void ClosePanel();
  // The play button.
  void OnPlay();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void Start() override;
};

// A developer view kept beside the panel; the game never opens it.
class MapTestView : public BaseView {
 public:
  std::string UIViewID() const override { return "MapTestView"; }
  void OnCreated() override;
};

}  // namespace Rindle::View
