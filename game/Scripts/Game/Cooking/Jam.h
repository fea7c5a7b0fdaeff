#pragma once
// The sauce bottle of the pizza game (scene "Cooking"). Pressed, it tilts and starts its
// spreading sound; dragged within 4 units of the pizza it grows the current sauce layer by
// ZOOMSPEED a second; at full size the sauce is done: the bottle goes back and away, and returns
// as the next sauce. After the second sauce it stays away, the topping spots ("poss") appear and
// every tray slides 10 units toward the middle. Letting go only stops the sound: the bottle stays
// where it is, tilted, and the next drag goes on with the same layer.
//
// Scene: the bottle's parent holds "pizza", whose children 0 and 1 are the two sauce layers and
// whose child "poss" holds the spots; the bottle's child 0 is its shadow; `sprites` its look per
// sauce.
#include <memory>
#include <vector>

#include "Scripts/Manager/SoundManager.h"
#include "Scripts/Tools/UI/MyButton_Game.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Rindle::Game {

class Ingredient;

class Jam : public engine::Behaviour {
 public:
  engine::Ref<ToolsByTovik::MyCustomUI::MyButton_Game> drag;
  engine::Ref<engine::Transform> pizza;
  engine::Vector2 startLocalPos;
  float ZOOMSPEED = 1.0f;
  engine::Ref<engine::SpriteRenderer> sr;
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  engine::Ref<engine::GameObject> shadow;
  engine::Ref<engine::Transform> jam1;
  engine::Ref<engine::Transform> jam2;
  engine::Ref<engine::Transform> poss;
  int index = 0;
  std::vector<engine::Ref<Ingredient>> ingredients;
  engine::Ref<engine::Transform> jam;
  bool isClick = false;
  Manager::SoundManager::Item sound;

  static constexpr float SpreadReach = 4.0f;
  static constexpr float TrayShift = 10.0f;
  static constexpr float AwayX = 14.0f;
  static engine::Vector3 PourRotation() { return {0, 0, 112}; }

  void MouseDown();
  void DragMove();
  void MouseUp();
  void ResetPos();
  void BackScene();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Rindle::Game
